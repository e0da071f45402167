// The font substitution table and pixel-sized fonts.
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QStringList>

namespace platform {

void installFontSubstitutes()
{
    struct Entry
    {
        const char* windowsName;
        const char* substitutes[2];
    };
    static const Entry table[] = {
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"MicrogrammaDBolExt", {"DejaVu Sans", "Liberation Sans"}},
    };
    for (const Entry& e : table)
        QFont::insertSubstitutions(
            QString::fromLatin1(e.windowsName),
            QStringList{QString::fromLatin1(e.substitutes[0]), QString::fromLatin1(e.substitutes[1])});
}

QFont pixelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont fittedFont(QFont font, const QString& text, int width)
{
    constexpr int kSmallest = 6;
    while (font.pixelSize() > kSmallest && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace platform
