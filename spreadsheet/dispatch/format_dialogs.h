// The control's formatting dialogs as the window-free core sees them: each
// takes the active cell's current setting and gives back the chosen one,
// or nothing when the user cancels. The widget control brings the real
// dialogs; tests bring their own answers.
#pragma once

#include "model/cell_style.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace sheet::dispatch {

// What the border dialog chose: a line for the outline of the selection and
// for each side of every cell; an unset entry leaves that border as it is.
struct BorderChoice
{
    std::optional<CellBorder> outline;
    std::array<std::optional<CellBorder>, 4> sides; // by BorderSide
};

class FormatDialogs
{
public:
    virtual ~FormatDialogs() = default;
    virtual std::optional<CellFont> chooseFont(const QString& title, const CellFont& current) = 0;
    virtual std::optional<CellAlignment> chooseAlignment(const CellAlignment& current) = 0;
    virtual std::optional<BorderChoice> chooseBorders(const std::array<CellBorder, 4>& current) = 0;
    // formats: the workbook's list; sample: the active cell's value as the
    // live sample formats it (a number, or nothing for an empty cell).
    virtual std::optional<QString> chooseNumberFormat(const QStringList& formats, const QString& current,
                                                      std::optional<double> sample) = 0;
    virtual std::optional<CellFill> chooseFill(const CellFill& current) = 0;
};

} // namespace sheet::dispatch
