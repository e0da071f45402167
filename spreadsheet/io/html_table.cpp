// Reading the first table of an HTML page, as browsers, LibreOffice and
// Gnumeric put one on the clipboard. A small tolerant scanner rather than a
// full HTML parser: it knows tags, attributes, character references and
// the elements whose content is never text (scripts, styles, comments),
// and takes each cell's text with runs of white space made one space and
// <br> or paragraph ends made line breaks. Spanned cells leave empty cells
// behind them, as spreadsheets unmerge them. Nothing is fetched or run.
#include "io/clip_text.h"

#include <QHash>
#include <algorithm>

namespace sheet::io {

namespace {

struct Tag
{
    QString name; // lower case, without "/"
    bool closing = false;
    QHash<QString, QString> attributes;
};

QString decodeReference(QStringView text, qsizetype& i)
{
    // text[i] is '&'; on success i ends on the ';'.
    const qsizetype semi = text.indexOf(u';', i);
    if (semi < 0 || semi - i > 12)
        return QStringLiteral("&");
    const QStringView name = text.sliced(i + 1, semi - i - 1);
    static const QHash<QString, QChar> named{{QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},
                                             {QStringLiteral("gt"), u'>'},    {QStringLiteral("quot"), u'"'},
                                             {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), u' '}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.sliced(2).toUInt(&ok, 16)
                                                                                  : name.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QStringLiteral("&");
        i = semi;
        const char32_t c = code == 0xA0 ? U' ' : char32_t(code);
        return QString::fromUcs4(&c, 1);
    }
    const auto it = named.find(name.toString());
    if (it == named.end())
        return QStringLiteral("&");
    i = semi;
    return QString(*it);
}

QString decoded(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out += text[i] == u'&' ? decodeReference(text, i) : QString(text[i]);
    return out;
}

// Reads the tag that starts at text[i] == '<'; i ends past its '>'.
Tag readTag(QStringView text, qsizetype& i)
{
    Tag tag;
    qsizetype p = i + 1;
    const qsizetype n = text.size();
    if (p < n && text[p] == u'/') {
        tag.closing = true;
        ++p;
    }
    const qsizetype nameStart = p;
    while (p < n && (text[p].isLetterOrNumber() || text[p] == u':'))
        ++p;
    tag.name = text.sliced(nameStart, p - nameStart).toString().toLower();
    while (p < n && text[p] != u'>') {
        if (text[p].isSpace() || text[p] == u'/') {
            ++p;
            continue;
        }
        const qsizetype a = p;
        while (p < n && !text[p].isSpace() && text[p] != u'=' && text[p] != u'>')
            ++p;
        const QString attr = text.sliced(a, p - a).toString().toLower();
        QString value;
        if (p < n && text[p] == u'=') {
            ++p;
            if (p < n && (text[p] == u'"' || text[p] == u'\'')) {
                const QChar q = text[p];
                const qsizetype end = text.indexOf(q, p + 1);
                const qsizetype stop = end < 0 ? n : end;
                value = decoded(text.sliced(p + 1, stop - p - 1));
                p = end < 0 ? n : end + 1;
            } else {
                const qsizetype v = p;
                while (p < n && !text[p].isSpace() && text[p] != u'>')
                    ++p;
                value = decoded(text.sliced(v, p - v));
            }
        }
        if (!attr.isEmpty())
            tag.attributes.insert(attr, value);
    }
    i = p < n ? p + 1 : n;
    return tag;
}

// Skips to past the closing tag of a raw-text element (script, style).
void skipRaw(QStringView text, qsizetype& i, const QString& name)
{
    const QString close = QStringLiteral("</") + name;
    const qsizetype end = text.indexOf(close, i, Qt::CaseInsensitive);
    i = end < 0 ? text.size() : text.indexOf(u'>', end) + 1;
    if (i <= 0)
        i = text.size();
}

int spanOf(const Tag& t, const char* name)
{
    bool ok = false;
    const int v = t.attributes.value(QString::fromLatin1(name)).toInt(&ok);
    return ok ? std::clamp(v, 1, 1000) : 1;
}

QString tidied(const QString& text)
{
    QString out;
    bool space = false;
    for (QChar c : text) {
        if (c == u'\n') {
            while (out.endsWith(u' '))
                out.chop(1);
            out += c;
            space = false;
        } else if (c.isSpace() && c != QChar(0xA0)) {
            space = !out.isEmpty() && !out.endsWith(u'\n');
        } else {
            if (space)
                out += u' ';
            space = false;
            out += c;
        }
    }
    while (out.endsWith(u'\n') || out.endsWith(u' '))
        out.chop(1);
    return out;
}

class TableReader
{
public:
    TableReader(qint64 maxCells, Progress* progress) : maxCells_(maxCells), progress_(progress) {}

    TextGrid read(QStringView html);

private:
    bool startCell(const Tag& t);
    void endCell();
    void endRow();

    qint64 maxCells_;
    Progress* progress_;
    qint64 cells_ = 0;
    TextGrid grid_;
    QStringList row_;
    std::vector<int> rowSpans_; // per column: rows still covered from above
    QString cell_;
    bool inCell_ = false, inRow_ = false;
    int cellCols_ = 1, cellRows_ = 1;
    QString value_; // a number the cell gives apart from its text
};

bool TableReader::startCell(const Tag& t)
{
    if (inCell_)
        endCell();
    if (!inRow_) {
        row_.clear();
        inRow_ = true;
    }
    inCell_ = true;
    cell_.clear();
    cellCols_ = spanOf(t, "colspan");
    cellRows_ = spanOf(t, "rowspan");
    // LibreOffice gives the number behind a formatted text.
    value_ = t.attributes.value(QStringLiteral("sdval"));
    return (cells_ += cellCols_) <= maxCells_;
}

void TableReader::endCell()
{
    // Cells covered by a span from the rows above come first.
    auto skipCovered = [&] {
        while (std::size_t(row_.size()) < rowSpans_.size() && rowSpans_[std::size_t(row_.size())] > 0) {
            --rowSpans_[std::size_t(row_.size())];
            row_.append(QString());
        }
    };
    skipCovered();
    bool isNumber = false;
    value_.toDouble(&isNumber);
    row_.append(isNumber ? value_ : tidied(cell_));
    for (int k = 1; k < cellCols_; ++k)
        row_.append(QString());
    const std::size_t first = std::size_t(row_.size()) - std::size_t(cellCols_);
    if (rowSpans_.size() < std::size_t(row_.size()))
        rowSpans_.resize(std::size_t(row_.size()), 0);
    for (std::size_t k = first; k < std::size_t(row_.size()); ++k)
        rowSpans_[k] = std::max(rowSpans_[k], cellRows_ - 1);
    inCell_ = false;
}

void TableReader::endRow()
{
    if (inCell_)
        endCell();
    if (!inRow_)
        return;
    while (std::size_t(row_.size()) < rowSpans_.size() && rowSpans_[std::size_t(row_.size())] > 0) {
        --rowSpans_[std::size_t(row_.size())];
        row_.append(QString());
    }
    grid_.rows.push_back(row_);
    inRow_ = false;
}

TextGrid TableReader::read(QStringView html)
{
    int depth = 0; // of tables; cells of nested tables are text of ours
    bool seen = false;
    const qsizetype n = html.size();
    int steps = 0;
    for (qsizetype i = 0; i < n;) {
        if (progress_ && ++steps % 4096 == 0 && !progress_->progress(double(i) / double(n)))
            return cancelledGrid();
        const QChar c = html[i];
        if (c != u'<') {
            const qsizetype next = html.indexOf(u'<', i);
            const qsizetype stop = next < 0 ? n : next;
            if (inCell_ && depth == 1)
                cell_ += decoded(html.sliced(i, stop - i));
            i = stop;
            continue;
        }
        if (html.sliced(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const Tag t = readTag(html, i);
        if (!t.closing && (t.name == u"script" || t.name == u"style" || t.name == u"title")) {
            skipRaw(html, i, t.name);
            continue;
        }
        if (t.name == u"table") {
            if (!t.closing) {
                if (seen && depth == 0)
                    break; // the first table is the one
                seen = true;
                ++depth;
            } else if (depth > 0 && --depth == 0) {
                endRow();
                break;
            }
            continue;
        }
        if (depth != 1) {
            if (depth > 1 && inCell_ && (t.name == u"td" || t.name == u"th") && t.closing)
                cell_ += u' ';
            continue;
        }
        if (t.name == u"tr") {
            endRow();
            if (!t.closing) {
                row_.clear();
                inRow_ = true;
            }
        } else if (t.name == u"td" || t.name == u"th") {
            if (t.closing) {
                if (inCell_)
                    endCell();
            } else if (!startCell(t)) {
                return {{},
                        QStringLiteral("The clipboard holds more than %L1 cells, more than one paste takes.")
                            .arg(maxCells_)};
            }
        } else if (inCell_ && (t.name == u"br" || (t.closing && (t.name == u"p" || t.name == u"div")))) {
            cell_ += u'\n';
        }
        if (qsizetype(grid_.rows.size()) > kMaxRows)
            return {{}, QStringLiteral("The clipboard's table has more rows than a sheet.")};
    }
    endRow();
    if (!seen || grid_.rows.empty())
        return {{}, QStringLiteral("The clipboard's HTML holds no table of cells.")};
    for (const QStringList& r : grid_.rows) {
        if (r.size() > kMaxCols)
            return {{}, QStringLiteral("The clipboard's table has more columns than a sheet.")};
    }
    return std::move(grid_);
}

} // namespace

TextGrid readHtmlTable(QStringView html, qint64 maxCells, Progress* progress)
{
    return TableReader(maxCells, progress).read(html);
}

} // namespace sheet::io
