// How work that may run long (a recalculation, reading or writing a file)
// tells its caller how far it has got, and learns whether to go on. The
// engine and the file formats call it; only the control's window shows it,
// so nothing below the window knows of widgets.
#pragma once

namespace sheet {

class Progress
{
public:
    virtual ~Progress() = default;
    // fraction runs from 0 to 1; returning false cancels the work.
    virtual bool progress(double fraction) { return fraction >= 0; }
};

} // namespace sheet
