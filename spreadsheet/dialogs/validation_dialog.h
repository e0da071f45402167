// The validation rule dialog: what a cell may hold (any value, a whole
// number, a decimal, a list, a date, a time, a text length or a custom
// formula) with its comparison and limits, the message shown while the
// cell is active, and the alert shown when an entry breaks the rule. Clear
// All gives back a rule that allows anything, which removes the rule.
#pragma once

#include "model/validation.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace sheet::dialogs {

class ValidationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ValidationDialog(const ValidationRule& current, QWidget* parent = nullptr);
    ValidationRule rule() const;

    QComboBox* kindBox() const { return kind_; }
    QComboBox* operatorBox() const { return op_; }
    QLineEdit* firstEdit() const { return first_; }
    QLineEdit* secondEdit() const { return second_; }
    QComboBox* alertBox() const { return alert_; }
    QLineEdit* errorTitleEdit() const { return errorTitle_; }
    QPlainTextEdit* errorMessageEdit() const { return errorMessage_; }
    QLineEdit* inputTitleEdit() const { return inputTitle_; }
    QPlainTextEdit* inputMessageEdit() const { return inputMessage_; }

private:
    void follow();

    QComboBox* kind_;
    QComboBox* op_;
    QLabel* firstLabel_;
    QLabel* secondLabel_;
    QLineEdit* first_;
    QLineEdit* second_;
    QCheckBox* blank_;
    QCheckBox* dropDown_;
    QCheckBox* showInput_;
    QLineEdit* inputTitle_;
    QPlainTextEdit* inputMessage_;
    QCheckBox* showError_;
    QComboBox* alert_;
    QLineEdit* errorTitle_;
    QPlainTextEdit* errorMessage_;
};

} // namespace sheet::dialogs
