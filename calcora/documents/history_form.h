// TForm3, the Document History window: a borderless blue window with the
// list of workbook paths, most recent first, and the buttons to reopen one,
// remove entries, clear the list and close. The list is read from its file
// when the window is created and written back when it is destroyed.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TForm1;

namespace platform {
class TContainer;
}

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    // Reads the list file at listPath; the main window is the one whose
    // document Open replaces.
    explicit TForm3(TForm1& form1, const QString& listPath, QWidget* parent = nullptr);
    ~TForm3() override;

    platform::TContainer* Container1;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* Delete;
    QPushButton* Open;
    QPushButton* btntoe;

    void FormCreate();
    void FormDestroy();
    void OpenClick();
    void DeleteClick();
    void Button1Click();
    void btntoeClick();

    // Puts a path at position 0; every other entry moves down by one.
    void insertAtTop(const QString& path);
    QStringList entries() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildWindow();
    void buildButtons();
    void keepUnreadableList();

    TForm1& Form1;
    QString listPath_;
    bool keepListFile_ = false; // it could be neither read nor set aside
};
