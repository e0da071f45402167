// A help book: the pages of one program's help in one language, packed at
// build time into one file ("Enghelps.vhb") of Qt's binary resource format.
// Inside it, "contents.txt" gives the book's title, the labels of the
// viewer's tabs in the book's language, and the table of contents:
//
//   Calcora One Help          first line: the title
//   @contents Contents        a label: @contents, @index, @find, @search
//   * Menus                   a heading of the contents
//     file_menu.html<TAB>The File menu   a page under the last heading
//
// Each page is HTML; its <title> is its name and its
// <meta name="keywords" content="a; b"> terms go into the book's index.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace platform {

struct HelpPage
{
    QString file;
    QString title;
    QString heading; // the contents heading it stands under, or empty
};

class HelpBook
{
public:
    HelpBook() = default;
    HelpBook(const HelpBook&) = delete;
    HelpBook& operator=(const HelpBook&) = delete;
    ~HelpBook();

    // Loads the book file; false (with the reason in error) when it cannot
    // be read or holds no contents.
    bool load(const QString& path, QString* error);
    bool isLoaded() const { return !root_.isEmpty(); }
    const QString& path() const { return path_; }

    const QString& title() const { return title_; }
    QString label(const QString& key, const QString& fallback) const { return labels_.value(key, fallback); }
    const std::vector<HelpPage>& pages() const { return pages_; }
    // Term to the files of the pages that list it, in the order of the
    // contents; terms are matched without regard to case.
    const QMap<QString, QStringList>& index() const { return index_; }
    QString pageTitle(const QString& file) const;
    QUrl pageUrl(const QString& file) const;
    // The text of a page without its markup.
    QString pageText(const QString& file) const;
    // The pages whose text holds every word of the query, in contents order.
    QStringList find(const QString& query) const;

private:
    void unload();
    bool readContents(const QByteArray& text);
    void indexPage(const HelpPage& page);

    QString path_;
    QString root_; // where the book's files appear among the resources
    QString title_;
    QMap<QString, QString> labels_;
    std::vector<HelpPage> pages_;
    QMap<QString, QStringList> index_;
    QMap<QString, QString> texts_;
};

} // namespace platform
