// Counting what a read has taken against the caps.
#include "io/read_limits.h"

#include <QLocale>

namespace sheet::io {

QString capMessage(const QString& what, qint64 cap)
{
    return QStringLiteral("The file holds more than %1 %2, more than a workbook can take.")
        .arg(QLocale(QLocale::English).toString(cap), what);
}

bool cutToCellText(QString& text)
{
    if (text.size() <= kMaxCellText)
        return false;
    text.truncate(text[kMaxCellText - 1].isHighSurrogate() ? kMaxCellText - 1 : kMaxCellText);
    return true;
}

QString cutTextNote()
{
    return QStringLiteral("the ends of texts longer than %1 characters (cut)")
        .arg(QLocale(QLocale::English).toString(kMaxCellText));
}

bool ReadBudget::refuse(QString message)
{
    if (refusal_.isEmpty())
        refusal_ = std::move(message);
    return false;
}

bool ReadBudget::cell()
{
    if (++cells_ > kMaxCells)
        return refuse(capMessage(QStringLiteral("filled cells"), kMaxCells));
    return true;
}

bool ReadBudget::formula()
{
    if (++formulas_ > kMaxFormulas)
        return refuse(capMessage(QStringLiteral("formulas"), kMaxFormulas));
    return cell();
}

bool ReadBudget::text(qint64 length)
{
    textChars_ += length;
    if (textChars_ > kMaxTextChars)
        return refuse(capMessage(QStringLiteral("characters of text"), kMaxTextChars));
    return true;
}

bool ReadBudget::sheet()
{
    if (++sheets_ > kMaxSheets)
        return refuse(capMessage(QStringLiteral("sheets"), kMaxSheets));
    return true;
}

} // namespace sheet::io
