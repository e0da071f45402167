// The defined-names dialog: the names of the workbook and of each sheet,
// with fields to add or change one (name, what it refers to, where it
// belongs) and to delete one. Every change is carried out at once, and a
// refusal is shown in the dialog, which stays open until Close.
#pragma once

#include "dispatch/data_dialogs.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sheet::dialogs {

class NamesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NamesDialog(const dispatch::NameEditing& editing, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* formulaEdit() const { return formula_; }
    QComboBox* scopeBox() const { return scope_; }
    QPushButton* defineButton() const { return define_; }
    QPushButton* deleteButton() const { return delete_; }
    QLabel* message() const { return message_; }

private:
    void refresh(const QString& select = {}, int selectScope = -1);
    void showChosen();
    void defineName();
    void deleteName();

    dispatch::NameEditing editing_;
    std::vector<DefinedName> names_;
    QListWidget* list_;
    QLineEdit* name_;
    QLineEdit* formula_;
    QComboBox* scope_;
    QPushButton* define_;
    QPushButton* delete_;
    QLabel* message_;
};

} // namespace sheet::dialogs
