// The go-to dialog: a reference to type, or a defined name to pick. A text
// that names no cells is answered in the dialog, which stays open.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace sheet::dialogs {

class GotoDialog : public QDialog
{
    Q_OBJECT
public:
    GotoDialog(const QStringList& names, std::function<QString(const QString&)> check, QWidget* parent = nullptr);
    QString reference() const;

    QListWidget* list() const { return list_; }
    QLineEdit* referenceEdit() const { return reference_; }
    QLabel* message() const { return message_; }

    void accept() override;

private:
    std::function<QString(const QString&)> check_;
    QListWidget* list_;
    QLineEdit* reference_;
    QLabel* message_;
};

} // namespace sheet::dialogs
