// The colour dialog over Qt's own, or the seam that answers for the user.
#include "calcora/shell/color_dialog.h"

#include <QColor>
#include <QColorDialog>

namespace {

TColorDialog::Seam& seamSlot()
{
    static TColorDialog::Seam seam;
    return seam;
}

// The control's colours may carry flags above the 24 colour bits (system
// colours); the dialog shows only the colour bits.
QColor toQColor(TColor c) { return QColor(int(c.value & 0xff), int(c.value >> 8 & 0xff), int(c.value >> 16 & 0xff)); }

} // namespace

void TColorDialog::setSeam(Seam seam) { seamSlot() = std::move(seam); }

bool TColorDialog::Execute(QWidget* parent)
{
    std::optional<TColor> chosen;
    if (seamSlot()) {
        chosen = seamSlot()(Color);
    } else {
        const QColor c = QColorDialog::getColor(toQColor(Color), parent);
        if (c.isValid())
            chosen = TColor::rgb(c.red(), c.green(), c.blue());
    }
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}
