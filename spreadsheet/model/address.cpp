#include "model/address.h"

namespace sheet {

QString columnName(int col)
{
    QString name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

std::optional<int> parseColumnName(QStringView text)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int n = 0;
    for (QChar ch : text) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return std::nullopt;
        n = n * 26 + (u - u'A' + 1);
    }
    if (n > kMaxCols)
        return std::nullopt;
    return n - 1;
}

QString cellName(int row, int col, bool absRow, bool absCol)
{
    QString text;
    if (absCol)
        text += u'$';
    text += columnName(col);
    if (absRow)
        text += u'$';
    text += QString::number(row + 1);
    return text;
}

std::optional<CellAddress> parseCellName(QStringView text, int sheet)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$')
        ++i;
    const qsizetype colStart = i;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    const auto col = parseColumnName(text.sliced(colStart, i - colStart));
    if (!col)
        return std::nullopt;
    if (i < text.size() && text[i] == u'$')
        ++i;
    const qsizetype rowStart = i;
    if (rowStart == text.size() || text.size() - rowStart > 7 || text[rowStart] == u'0')
        return std::nullopt;
    int row = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        row = row * 10 + (text[i].unicode() - u'0');
    }
    if (row > kMaxRows)
        return std::nullopt;
    return CellAddress{sheet, row - 1, *col};
}

QString rangeName(const RangeAddress& range)
{
    QString text = cellName(range.row1, range.col1);
    if (!range.isSingleCell())
        text += u':' + cellName(range.row2, range.col2);
    return text;
}

} // namespace sheet
