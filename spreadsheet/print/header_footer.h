// The codes of page header and footer texts, as spreadsheets write them:
// &L, &C and &R start the left, centre and right part (text before any of
// them is centred); &P is the page number, &N the number of pages, &D the
// date, &T the time, &F the workbook's name, &A the sheet's, && an "&".
// Font codes (&B, &I, &U, &"Font,Style", &12) are passed over.
#pragma once

#include <QDateTime>
#include <QString>

namespace sheet::print {

struct PageFacts
{
    int page = 1;
    int pages = 1;
    QString bookName;
    QString sheetName;
    QDateTime now;
};

struct HeaderFooterParts
{
    QString left, center, right;
    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};

HeaderFooterParts expandHeaderFooter(const QString& codes, const PageFacts& facts);

} // namespace sheet::print
