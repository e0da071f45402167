// The Quick Preview window's frame.
#include "calcora/printing/preview_form.h"

#include "platform/fonts.h"

TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Quick Preview"));
    setModal(true);
    resize(801, 480);
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
}
