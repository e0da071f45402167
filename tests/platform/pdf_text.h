// Test helpers that read back what a print job wrote: the text of a PDF file
// as poppler's pdftotext lays it out, split into pages, and the boxes of its
// words in PDF points.
#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testing_pdf {

// The text of each page (pdftotext ends every page with a form feed).
inline QStringList pdfPages(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The lines of one page's text with trailing blanks and empty lines removed.
inline QStringList pageLines(const QString &page)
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

// Boxes of the words on the first page equal to word, in PDF points from the
// page's top-left corner.
inline QList<QRectF> wordBoxes(const QString &path, const QString &word)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    QList<QRectF> boxes;
    if (!tool.waitForFinished(60000))
        return boxes;
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString xml = QString::fromUtf8(tool.readAllStandardOutput());
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            boxes << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return boxes;
}

} // namespace testing_pdf
