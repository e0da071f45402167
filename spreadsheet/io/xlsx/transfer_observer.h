// What a long read or write tells the one who started it: how far it has
// got (and whether to go on), and, for a read, each kind of content the
// workbook could not take, named once. The control's window turns the first
// into its progress window with Cancel and the second into one notice.
#pragma once

#include <QString>

namespace sheet::io {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // fraction runs from 0 to 1; returning false cancels the transfer.
    virtual bool progress(double fraction) { return fraction >= 0; }
    // Called once per kind of content that was dropped.
    virtual void leftOut(const QString& what) { (void)what; }
};

} // namespace sheet::io
