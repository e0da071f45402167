// TColorDialog: the main window's standard colour dialog. It holds one
// colour, which it opens on and which OK replaces with the user's choice, so
// between uses it remembers the last colour it held. Colours are the
// control's 0x00BBGGRR values.
//
// Tests answer for the user through one seam: while it is set, Execute asks
// it with the colour the dialog would have opened on instead of showing a
// window.
#pragma once

#include "calcora/control/t_sheet_book.h"

#include <functional>
#include <optional>

class QWidget;

class TColorDialog
{
public:
    TColor Color;

    // True when the user confirmed; Color is then the chosen colour. A
    // cancelled dialog leaves Color as it was.
    bool Execute(QWidget* parent = nullptr);

    // The chosen colour, or nothing for Cancel.
    using Seam = std::function<std::optional<TColor>(TColor shown)>;
    static void setSeam(Seam seam);
};
