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

} // namespace sheet
