// Small text conversions of the xlsx reader and writer: cell references,
// the "_xlfn." prefixes of newer functions and the "_xHHHH_" escapes.
#include "io/xlsx/read_context.h"

#include <QSet>

namespace sheet::xlsx {
namespace {

// Functions added to Excel after 2007: files name them with "_xlfn." so that
// older programs show #NAME? instead of computing something else.
const QSet<QString>& newerFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("ACOT"),
        QStringLiteral("ANCHORARRAY"),
        QStringLiteral("ACOTH"),
        QStringLiteral("AGGREGATE"),
        QStringLiteral("ARABIC"),
        QStringLiteral("BASE"),
        QStringLiteral("BINOM.DIST"),
        QStringLiteral("BITAND"),
        QStringLiteral("BITOR"),
        QStringLiteral("BITXOR"),
        QStringLiteral("CEILING.MATH"),
        QStringLiteral("CEILING.PRECISE"),
        QStringLiteral("CHISQ.DIST"),
        QStringLiteral("COMBINA"),
        QStringLiteral("CONCAT"),
        QStringLiteral("CONFIDENCE.NORM"),
        QStringLiteral("COT"),
        QStringLiteral("COTH"),
        QStringLiteral("COVARIANCE.P"),
        QStringLiteral("COVARIANCE.S"),
        QStringLiteral("CSC"),
        QStringLiteral("CSCH"),
        QStringLiteral("DAYS"),
        QStringLiteral("DECIMAL"),
        QStringLiteral("ERF.PRECISE"),
        QStringLiteral("EXPON.DIST"),
        QStringLiteral("F.DIST"),
        QStringLiteral("FILTER"),
        QStringLiteral("FLOOR.MATH"),
        QStringLiteral("FLOOR.PRECISE"),
        QStringLiteral("FORECAST.LINEAR"),
        QStringLiteral("FORMULATEXT"),
        QStringLiteral("GAMMA"),
        QStringLiteral("GAMMA.DIST"),
        QStringLiteral("IFNA"),
        QStringLiteral("IFS"),
        QStringLiteral("ISFORMULA"),
        QStringLiteral("ISOWEEKNUM"),
        QStringLiteral("LET"),
        QStringLiteral("LOGNORM.DIST"),
        QStringLiteral("MAXIFS"),
        QStringLiteral("MINIFS"),
        QStringLiteral("MODE.MULT"),
        QStringLiteral("MODE.SNGL"),
        QStringLiteral("NETWORKDAYS.INTL"),
        QStringLiteral("NORM.DIST"),
        QStringLiteral("NORM.INV"),
        QStringLiteral("NORM.S.DIST"),
        QStringLiteral("NORM.S.INV"),
        QStringLiteral("NUMBERVALUE"),
        QStringLiteral("PERCENTILE.EXC"),
        QStringLiteral("PERCENTILE.INC"),
        QStringLiteral("PERCENTRANK.INC"),
        QStringLiteral("POISSON.DIST"),
        QStringLiteral("QUARTILE.EXC"),
        QStringLiteral("QUARTILE.INC"),
        QStringLiteral("RANDARRAY"),
        QStringLiteral("RANK.AVG"),
        QStringLiteral("RANK.EQ"),
        QStringLiteral("SEC"),
        QStringLiteral("SECH"),
        QStringLiteral("SEQUENCE"),
        QStringLiteral("SHEET"),
        QStringLiteral("SINGLE"),
        QStringLiteral("SHEETS"),
        QStringLiteral("SORT"),
        QStringLiteral("SORTBY"),
        QStringLiteral("STDEV.P"),
        QStringLiteral("STDEV.S"),
        QStringLiteral("SWITCH"),
        QStringLiteral("T.DIST"),
        QStringLiteral("T.INV"),
        QStringLiteral("TEXTJOIN"),
        QStringLiteral("UNICHAR"),
        QStringLiteral("UNICODE"),
        QStringLiteral("UNIQUE"),
        QStringLiteral("VAR.P"),
        QStringLiteral("VAR.S"),
        QStringLiteral("WEIBULL.DIST"),
        QStringLiteral("WORKDAY.INTL"),
        QStringLiteral("XLOOKUP"),
        QStringLiteral("XMATCH"),
        QStringLiteral("XOR"),
    };
    return names;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

// Calls visit(start, end) for every name outside literals that is followed
// by "(", and copies everything to out with what visit returns in its place.
template <typename Visit>
QString mapFunctionNames(QStringView text, Visit visit)
{
    QString out;
    out.reserve(text.size() + 16);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // A literal or a quoted sheet name, with doubled quotes inside.
            qsizetype j = i + 1;
            while (j < n && !(text[j] == c && (j + 1 >= n || text[j + 1] != c)))
                j += text[j] == c ? 2 : 1;
            j = std::min(n, j + 1);
            out += text.sliced(i, j - i);
            i = j;
        } else if (isNameChar(c)) {
            qsizetype j = i;
            while (j < n && isNameChar(text[j]))
                ++j;
            const QStringView name = text.sliced(i, j - i);
            out += j < n && text[j] == u'(' ? visit(name) : name.toString();
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

namespace {

char16_t codeOf(QChar c) { return c.unicode(); }

char16_t codeOf(char c) { return char16_t(quint8(c)); }

template <typename View>
bool parseReference(View text, int& row, int& col)
{
    qsizetype i = 0;
    int c = 0;
    auto code = [&](qsizetype at) { return codeOf(text[at]); };
    while (i < text.size() && i < 3 && ((code(i) >= 'A' && code(i) <= 'Z') || (code(i) >= 'a' && code(i) <= 'z'))) {
        c = c * 26 + ((code(i) & ~0x20) - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == text.size())
        return false;
    qint64 r = 0;
    const qsizetype digits = i;
    for (; i < text.size(); ++i) {
        const char16_t d = code(i);
        if (d < '0' || d > '9' || i - digits > 7)
            return false;
        r = r * 10 + (d - '0');
    }
    if (r < 1 || r > kMaxRows || c > kMaxCols)
        return false;
    row = int(r - 1);
    col = c - 1;
    return true;
}

} // namespace

bool parseCellReference(QStringView text, int& row, int& col) { return parseReference(text, row, col); }

bool parseCellReference(QByteArrayView text, int& row, int& col) { return parseReference(text, row, col); }

QString formulaFromFile(QStringView text)
{
    if (!text.contains(u"_xl"))
        return text.toString();
    return mapFunctionNames(text, [](QStringView name) {
        // Gnumeric marks the newer functions it writes "_xlfngnumeric.".
        QStringView n = name;
        while (true) {
            if (n.startsWith(u"_xlfn.", Qt::CaseInsensitive) || n.startsWith(u"_xlws.", Qt::CaseInsensitive))
                n = n.sliced(6);
            else if (n.startsWith(u"_xlfngnumeric.", Qt::CaseInsensitive))
                n = n.sliced(14);
            else
                break;
        }
        return n.toString();
    });
}

QString formulaForFile(QStringView text)
{
    return mapFunctionNames(text, [](QStringView name) {
        const QString upper = name.toString().toUpper();
        return newerFunctions().contains(upper) ? QStringLiteral("_xlfn.") + name.toString() : name.toString();
    });
}

QString decodeEscapes(const QString& text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).sliced(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace sheet::xlsx
