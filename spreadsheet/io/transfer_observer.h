// What a long read or write tells the one who started it: that it starts,
// how far it has got (and whether to go on), each kind of content the
// workbook could not take, named once, and that it is over. Every workbook
// format reports through it; the control's window turns it into its
// progress window with Cancel and one notice of what was left out, the
// converter into lines on its error output.
#pragma once

#include "model/progress.h"

#include <QString>

namespace sheet::io {

class TransferObserver : public Progress
{
public:
    // A transfer of path starts; reading is false for a write.
    virtual void begin(const QString& path, bool reading) { (void)path, (void)reading; }
    // Called once per kind of content that was dropped.
    virtual void leftOut(const QString& what) { (void)what; }
    // The transfer is over; ok is false when it failed or was cancelled.
    virtual void end(bool ok) { (void)ok; }
};

// What a read or write that the observer cancelled fails with; a cancelled
// write leaves the file on disk as it was.
inline const QString kCancelledMessage = QStringLiteral("Cancelled.");

} // namespace sheet::io
