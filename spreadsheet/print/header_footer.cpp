// Expanding header and footer codes.
#include "print/header_footer.h"

#include <QLocale>

namespace sheet::print {
namespace {

// Passes over a font code that starts at i (just after the "&"); returns
// the index after it.
qsizetype skipFontCode(const QString& codes, qsizetype i)
{
    if (codes[i] == QLatin1Char('"')) {
        const qsizetype close = codes.indexOf(QLatin1Char('"'), i + 1);
        return close < 0 ? codes.size() : close + 1;
    }
    if (codes[i].isDigit()) {
        while (i < codes.size() && codes[i].isDigit())
            ++i;
        return i;
    }
    return i + 1;
}

} // namespace

HeaderFooterParts expandHeaderFooter(const QString& codes, const PageFacts& facts)
{
    HeaderFooterParts parts;
    QString* into = &parts.center;
    const QLocale locale;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes[i];
        if (c != QLatin1Char('&') || i + 1 >= codes.size()) {
            into->append(c);
            continue;
        }
        const QChar code = codes[i + 1].toUpper();
        switch (code.unicode()) {
        case 'L': into = &parts.left; break;
        case 'C': into = &parts.center; break;
        case 'R': into = &parts.right; break;
        case 'P': into->append(QString::number(facts.page)); break;
        case 'N': into->append(QString::number(facts.pages)); break;
        case 'D': into->append(locale.toString(facts.now.date(), QLocale::ShortFormat)); break;
        case 'T': into->append(locale.toString(facts.now.time(), QLocale::ShortFormat)); break;
        case 'F': into->append(facts.bookName); break;
        case 'A': into->append(facts.sheetName); break;
        case '&': into->append(QLatin1Char('&')); break;
        default: i = skipFontCode(codes, i + 1) - 2; break;
        }
        i += 1;
    }
    return parts;
}

} // namespace sheet::print
