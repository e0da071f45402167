// The Windows font names the programs ask for, mapped to installed faces of
// the same metrics (Liberation for Arial and Times New Roman, DejaVu where no
// metric twin exists), so that pixel sizes laid out for them keep their look.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Registers the substitutes with Qt; call once after the application exists.
void installFontSubstitutes();

// A font of the given family and pixel height (at 96 pixels per inch).
QFont pixelFont(const QString& family, int pixelSize, bool bold = false);

// font, or the largest smaller pixel size of it that shows text within
// width pixels. A substitute face can be wider than the face a fixed label
// was laid out for; smaller is better than cut off.
QFont fittedFont(QFont font, const QString& text, int width);

} // namespace platform
