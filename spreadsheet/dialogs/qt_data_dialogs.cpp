// Opening each data dialog and reading its answer.
#include "dialogs/qt_data_dialogs.h"

#include "dialogs/calculation_dialog.h"
#include "dialogs/goto_dialog.h"
#include "dialogs/names_dialog.h"
#include "dialogs/sort_dialog.h"
#include "dialogs/validation_dialog.h"

namespace sheet::dialogs {

std::optional<SortOptions> QtDataDialogs::chooseSort(const SortRange& range)
{
    SortDialog d(range, parent_);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.options();
}

std::optional<CalcSettings> QtDataDialogs::chooseCalculation(const CalcSettings& current)
{
    CalculationDialog d(current, parent_);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.settings();
}

void QtDataDialogs::editNames(const dispatch::NameEditing& editing)
{
    NamesDialog d(editing, parent_);
    d.exec();
}

std::optional<ValidationRule> QtDataDialogs::chooseValidation(const ValidationRule& current)
{
    ValidationDialog d(current, parent_);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.rule();
}

std::optional<QString> QtDataDialogs::chooseGoto(const QStringList& names,
                                                 const std::function<QString(const QString&)>& check)
{
    GotoDialog d(names, check, parent_);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.reference();
}

} // namespace sheet::dialogs
