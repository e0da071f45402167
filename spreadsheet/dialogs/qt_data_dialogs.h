// The data dialogs the widget control hands its core: each opens modally
// over the control and answers with the user's choice, or nothing when the
// user cancels.
#pragma once

#include "dispatch/data_dialogs.h"

class QWidget;

namespace sheet::dialogs {

class QtDataDialogs : public dispatch::DataDialogs
{
public:
    explicit QtDataDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<SortOptions> chooseSort(const SortRange& range) override;
    std::optional<CalcSettings> chooseCalculation(const CalcSettings& current) override;
    void editNames(const dispatch::NameEditing& editing) override;
    std::optional<ValidationRule> chooseValidation(const ValidationRule& current) override;
    std::optional<QString> chooseGoto(const QStringList& names,
                                      const std::function<QString(const QString&)>& check) override;

private:
    QWidget* parent_;
};

} // namespace sheet::dialogs
