// The formatting dialogs the widget control hands its core: each opens
// modally over the control and answers with the user's choice, or nothing
// when the user cancels.
#pragma once

#include "dispatch/format_dialogs.h"

class QWidget;

namespace sheet::dialogs {

class QtFormatDialogs : public dispatch::FormatDialogs
{
public:
    explicit QtFormatDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<CellFont> chooseFont(const QString& title, const CellFont& current) override;
    std::optional<CellAlignment> chooseAlignment(const CellAlignment& current) override;
    std::optional<dispatch::BorderChoice> chooseBorders(const std::array<CellBorder, 4>& current) override;
    std::optional<QString> chooseNumberFormat(const QStringList& formats, const QString& current,
                                              std::optional<double> sample) override;
    std::optional<CellFill> chooseFill(const CellFill& current) override;

private:
    QWidget* parent_;
};

} // namespace sheet::dialogs
