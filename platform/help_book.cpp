// Reading a help book: the resource file mapped under a root of its own,
// its contents list, and the index and search texts of its pages.
#include "platform/help_book.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QResource>
#include <QTextDocument>

#include <algorithm>

namespace platform {

namespace {

int nextBookNumber()
{
    static int number = 0;
    return ++number;
}

QByteArray readResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList keywordsOf(const QString& html)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList terms;
    auto it = meta.globalMatch(html);
    while (it.hasNext())
        for (const QString& term : it.next().captured(1).split(u';', Qt::SkipEmptyParts))
            if (!term.trimmed().isEmpty())
                terms << term.trimmed();
    return terms;
}

} // namespace

HelpBook::~HelpBook() { unload(); }

void HelpBook::unload()
{
    if (!root_.isEmpty())
        QResource::unregisterResource(path_, root_);
    root_.clear();
    title_.clear();
    labels_.clear();
    pages_.clear();
    index_.clear();
    texts_.clear();
}

bool HelpBook::load(const QString& path, QString* error)
{
    unload();
    path_ = path;
    const QString root = QStringLiteral("/velmora-help/%1").arg(nextBookNumber());
    if (!QResource::registerResource(path, root)) {
        *error = QStringLiteral("%1 is not a help book, or cannot be read.").arg(path);
        return false;
    }
    root_ = root;
    if (!readContents(readResource(QStringLiteral(":%1/contents.txt").arg(root_)))) {
        *error = QStringLiteral("%1 has no table of contents.").arg(path);
        unload();
        return false;
    }
    for (const HelpPage& page : pages_)
        indexPage(page);
    return true;
}

bool HelpBook::readContents(const QByteArray& text)
{
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    if (lines.isEmpty() || lines.first().trimmed().isEmpty())
        return false;
    title_ = lines.first().trimmed();
    QString heading;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'@')) {
            const qsizetype blank = line.indexOf(u' ');
            if (blank > 1)
                labels_.insert(line.mid(1, blank - 1), line.mid(blank + 1).trimmed());
        } else if (line.startsWith(QLatin1String("* "))) {
            heading = line.mid(2).trimmed();
        } else if (const qsizetype tab = line.indexOf(u'\t'); tab > 0) {
            const bool nested = lines[i].startsWith(u' ');
            pages_.push_back({line.left(tab), line.mid(tab + 1).trimmed(), nested ? heading : QString()});
        }
    }
    return !pages_.empty();
}

void HelpBook::indexPage(const HelpPage& page)
{
    const QString html = QString::fromUtf8(readResource(QStringLiteral(":%1/%2").arg(root_, page.file)));
    QTextDocument document;
    document.setHtml(html);
    texts_.insert(page.file, document.toPlainText());
    // One entry for terms that differ only in case: the first spelling.
    QHash<QString, QString> spelling;
    for (auto it = index_.cbegin(); it != index_.cend(); ++it)
        spelling.insert(it.key().toLower(), it.key());
    for (const QString& term : keywordsOf(html)) {
        const QString key = spelling.value(term.toLower(), term);
        spelling.insert(term.toLower(), key);
        QStringList& files = index_[key];
        if (!files.contains(page.file))
            files << page.file;
    }
}

QString HelpBook::pageTitle(const QString& file) const
{
    for (const HelpPage& page : pages_)
        if (page.file == file)
            return page.title;
    return file;
}

QUrl HelpBook::pageUrl(const QString& file) const { return QUrl(QStringLiteral("qrc:%1/%2").arg(root_, file)); }

QString HelpBook::pageText(const QString& file) const { return texts_.value(file); }

QStringList HelpBook::find(const QString& query) const
{
    const QStringList words = query.simplified().split(u' ', Qt::SkipEmptyParts);
    QStringList found;
    if (words.isEmpty())
        return found;
    for (const HelpPage& page : pages_) {
        const QString& text = texts_[page.file];
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const QString& w) { return text.contains(w, Qt::CaseInsensitive); });
        if (all)
            found << page.file;
    }
    return found;
}

} // namespace platform
