// Number formats for typed and imported dates and times.
#include "model/typed_dates.h"

#include "model/cell_style.h"
#include "model/workbook.h"

namespace sheet {

namespace {

bool isIsoDate(QStringView date)
{
    // yyyy-m-d, with one or two digits for the month and the day.
    const auto parts = date.split(u'-');
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].isEmpty() || parts[1].size() > 2
        || parts[2].isEmpty() || parts[2].size() > 2)
        return false;
    for (QStringView p : parts)
        for (QChar ch : p)
            if (!ch.isDigit())
                return false;
    return true;
}

bool hasLetter(QStringView text)
{
    for (QChar ch : text)
        if (ch.isLetter())
            return true;
    return false;
}

} // namespace

QString dateFormatFor(QStringView typed)
{
    const QStringView t = typed.trimmed();
    const bool ampm = t.endsWith(u"AM", Qt::CaseInsensitive) || t.endsWith(u"PM", Qt::CaseInsensitive);
    const qsizetype colon = t.indexOf(u':');
    // The date is what comes before the time, which starts at the last blank
    // before its first colon, or is the AM/PM hour alone ("9 PM").
    QStringView date = t;
    if (colon >= 0)
        date = t.left(std::max<qsizetype>(t.lastIndexOf(u' ', colon), 0));
    else if (ampm)
        date = {};
    date = date.trimmed();
    const bool iso = isIsoDate(date);
    QString code;
    if (!date.isEmpty())
        code = iso ? QStringLiteral("yyyy-mm-dd")
                   : hasLetter(date) ? QStringLiteral("d-mmm-yyyy") : QStringLiteral("m/d/yyyy");
    if (colon < 0 && !ampm)
        return code;
    QString time = iso ? QStringLiteral("hh:mm") : QStringLiteral("h:mm");
    if (t.count(u':') >= 2)
        time += QStringLiteral(":ss");
    if (ampm)
        time += QStringLiteral(" AM/PM");
    return code.isEmpty() ? time : code + u' ' + time;
}

std::uint32_t dateStyleFor(Workbook& book, QStringView typed)
{
    CellStyle style;
    style.numberFormat = std::uint16_t(book.addNumberFormat(dateFormatFor(typed)));
    return book.styles().intern(style);
}

} // namespace sheet
