// Test helpers that read back what a print job wrote, through poppler's
// pdftotext and pdfinfo: the text of each page, the boxes of its words in PDF
// points, and its lines rebuilt from those boxes with the exact number of
// blanks between words (pdftotext alone squeezes runs of blanks that a
// proportional font draws as gaps).
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace testing_pdf {

inline QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page as pdftotext lays it out.
inline QStringList pdfPages(const QString& path)
{
    QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The number of pages as pdfinfo counts them; -1 when it cannot read the file.
inline int pdfPageCount(const QString& path)
{
    static const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = re.match(runTool(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The lines of one page's layout text with trailing blanks and empty lines removed.
inline QStringList pageLines(const QString& page)
{
    QStringList lines;
    for (QString line : page.split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

struct Word
{
    QRectF box; // PDF points from the page's top-left corner
    QString text;
};

// The words of every page.
inline QList<QList<Word>> pdfWords(const QString& path)
{
    static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString xml = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<QList<Word>> pages;
    for (auto p = page.globalMatch(xml); p.hasNext();) {
        QList<Word> words;
        const QString body = p.next().captured(1);
        for (auto w = word.globalMatch(body); w.hasNext();) {
            const auto m = w.next();
            QString text = m.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            words << Word{QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                          text};
        }
        pages << words;
    }
    return pages;
}

// Boxes of the words on the first page equal to text.
inline QList<QRectF> wordBoxes(const QString& path, const QString& text)
{
    QList<QRectF> boxes;
    const auto pages = pdfWords(path);
    if (!pages.isEmpty())
        for (const Word& w : pages.first())
            if (w.text == text)
                boxes << w.box;
    return boxes;
}

struct Line
{
    QString text;
    QRectF box;
};

// A page's words as lines from top to bottom, each blank between two words
// and before the first one counted from the gap in units of spaceWidth. The
// left edge is leftEdge, or the leftmost word of the page when it is negative.
inline QList<Line> spacedLines(QList<Word> words, double spaceWidth, double leftEdge = -1)
{
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        if (std::abs(a.box.top() - b.box.top()) > 0.5)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    if (leftEdge < 0 && !words.isEmpty())
        leftEdge = std::min_element(words.begin(), words.end(), [](const Word& a, const Word& b) {
                       return a.box.left() < b.box.left();
                   })->box.left();
    auto blanks = [&](double gap) { return QString(qMax(0, int(std::lround(gap / spaceWidth))), QLatin1Char(' ')); };
    QList<Line> lines;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        if (i == 0 || std::abs(w.box.top() - words[i - 1].box.top()) > 0.5)
            lines << Line{blanks(w.box.left() - leftEdge) + w.text, w.box};
        else {
            lines.last().text += blanks(w.box.left() - words[i - 1].box.right()) + w.text;
            lines.last().box |= w.box;
        }
    }
    return lines;
}

inline QStringList lineTexts(const QList<Line>& lines)
{
    QStringList texts;
    for (const Line& l : lines)
        texts << l.text;
    return texts;
}

} // namespace testing_pdf
