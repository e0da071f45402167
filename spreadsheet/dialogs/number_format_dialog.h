// The number format dialog: the workbook's list of format codes, a code
// that can be edited, and a live sample of the active cell's value in the
// code as it stands. OK is offered only for a code that parses.
#pragma once

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace sheet::dialogs {

class NumberFormatDialog : public QDialog
{
    Q_OBJECT
public:
    NumberFormatDialog(const QStringList& formats, const QString& current, std::optional<double> sample,
                       QWidget* parent = nullptr);
    QString code() const;

    QLineEdit* codeEdit() const { return code_; }
    QListWidget* list() const { return list_; }
    QLabel* sampleLabel() const { return sample_; }
    bool canAccept() const;

private:
    void updateSample();

    QListWidget* list_;
    QLineEdit* code_;
    QLabel* sample_;
    QDialogButtonBox* buttons_;
    std::optional<double> value_;
};

} // namespace sheet::dialogs
