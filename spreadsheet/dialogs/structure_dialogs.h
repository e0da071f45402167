// The row height, column width and protection dialogs the widget control
// hands its core: each opens modally over the control and answers with the
// user's choice, or nothing when the user cancels. The dialogs are built
// here with object names, so that tests find their fields.
#pragma once

#include "dispatch/structure_dialogs.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QWidget;

namespace sheet::dialogs {

// One number with its unit: "Row height (points):" or "Column width
// (characters):".
class SizeDialog : public QDialog
{
    Q_OBJECT

public:
    SizeDialog(QWidget* parent, const QString& title, const QString& label, double value, double maximum);
    double value() const;
    QDoubleSpinBox* field() const { return field_; }

private:
    QDoubleSpinBox* field_;
};

class ProtectionDialog : public QDialog
{
    Q_OBJECT

public:
    ProtectionDialog(QWidget* parent, const dispatch::ProtectionChoice& current);
    dispatch::ProtectionChoice choice() const;
    QCheckBox* lockedBox() const { return locked_; }
    QCheckBox* hiddenBox() const { return hidden_; }

private:
    QCheckBox* locked_;
    QCheckBox* hidden_;
};

class QtStructureDialogs : public dispatch::StructureDialogs
{
public:
    explicit QtStructureDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<double> chooseRowHeight(double points) override;
    std::optional<double> chooseColumnWidth(double characters) override;
    std::optional<dispatch::ProtectionChoice> chooseProtection(const dispatch::ProtectionChoice& current) override;

private:
    QWidget* parent_;
};

} // namespace sheet::dialogs
