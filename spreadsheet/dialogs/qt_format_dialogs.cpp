// Opening each formatting dialog and reading its answer.
#include "dialogs/qt_format_dialogs.h"

#include "dialogs/alignment_dialog.h"
#include "dialogs/border_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/number_format_dialog.h"
#include "dialogs/pattern_dialog.h"

namespace sheet::dialogs {

std::optional<CellFont> QtFormatDialogs::chooseFont(const QString& title, const CellFont& current)
{
    FontDialog d(title, parent_);
    d.setFont(current);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.cellFont();
}

std::optional<CellAlignment> QtFormatDialogs::chooseAlignment(const CellAlignment& current)
{
    AlignmentDialog d(parent_);
    d.setAlignment(current);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.alignment();
}

std::optional<dispatch::BorderChoice> QtFormatDialogs::chooseBorders(const std::array<CellBorder, 4>& current)
{
    BorderDialog d(parent_);
    d.setBorders(current);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.choice();
}

std::optional<QString> QtFormatDialogs::chooseNumberFormat(const QStringList& formats, const QString& current,
                                                           std::optional<double> sample)
{
    NumberFormatDialog d(formats, current, sample, parent_);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.code();
}

std::optional<CellFill> QtFormatDialogs::chooseFill(const CellFill& current)
{
    PatternDialog d(parent_);
    d.setFill(current);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.fill();
}

} // namespace sheet::dialogs
