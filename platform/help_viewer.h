// The Help Topics window: a help book's Contents (the pages under their
// headings), its Index (the terms, narrowed as the user types) and Find (the
// pages holding every word typed) on three tabs beside the page shown. One
// window serves the program; showing another book replaces the one shown.
#pragma once

#include "platform/help_book.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace platform {

class HelpViewer : public QWidget
{
public:
    enum Tab
    {
        Contents = 0,
        Index = 1,
        Find = 2
    };

    explicit HelpViewer(QWidget* parent = nullptr);

    // The one window, or null when none is open.
    static HelpViewer* instance();
    static HelpViewer& open(QWidget* owner);

    // Loads the book at path unless it is the one shown; false with the
    // reason in error.
    bool showBook(const QString& path, QString* error);
    void showTab(Tab tab);
    Tab lastTab() const { return lastTab_; }

    const HelpBook& book() const { return book_; }
    QTabWidget* tabs() const { return tabs_; }
    QTreeWidget* contentsTree() const { return contents_; }
    QLineEdit* indexEdit() const { return indexEdit_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* findEdit() const { return findEdit_; }
    QListWidget* findList() const { return findList_; }
    QTextBrowser* page() const { return page_; }
    // Shows the page of the book with that file name.
    void showPage(const QString& file);

private:
    void buildContents();
    void buildIndex();
    void filterIndex(const QString& text);
    void runFind();
    void relabel();

    HelpBook book_;
    Tab lastTab_ = Contents;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* indexEdit_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QListWidget* findList_ = nullptr;
    QTextBrowser* page_ = nullptr;
};

} // namespace platform
