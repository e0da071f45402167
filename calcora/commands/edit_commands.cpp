// The main window's Edit commands: cut, copy, paste values and the clear
// kinds are one call of the control each; paste first turns a bitmap on the
// clipboard into the picture format the control takes (SVG), leaving the
// clipboard holding that picture alone, so that a second paste needs no
// conversion. Errors reach the default error box; a failed conversion ends
// the paste before the control's call.
#include "calcora/shell/main_form.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

namespace {

using sheet::dispatch::DispatchError;
using sheet::dispatch::ErrorCode;

constexpr std::int16_t kClearAsk = 0;
constexpr std::int16_t kClearAll = 1;

// Cells copied from a spreadsheet come with a picture of them, for programs
// that take only pictures; those are pasted as the cells they are.
bool holdsCells(const QMimeData& mime)
{
    return mime.hasFormat(QStringLiteral("application/x-velmora-calcora-cells"))
           || (mime.hasHtml() && mime.html().contains(QLatin1String("<table"), Qt::CaseInsensitive));
}

QByteArray pictureOf(const QImage& bitmap)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QSvgGenerator metafile;
    metafile.setOutputDevice(&out);
    metafile.setSize(QSize(bitmap.width(), bitmap.height()));
    metafile.setViewBox(QRect(0, 0, bitmap.width(), bitmap.height()));
    QPainter canvas;
    if (!canvas.begin(&metafile))
        throw DispatchError(ErrorCode::Failed, QStringLiteral("The picture on the clipboard cannot be converted"));
    canvas.drawImage(QPoint(0, 0), bitmap);
    canvas.end();
    return out.data();
}

} // namespace

void TForm1::Cut1Click() { FBook1->CutToClipboard(); }

void TForm1::Copy1Click() { FBook1->CopyToClipboard(); }

void TForm1::Paste1Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (mime && mime->hasImage() && !holdsCells(*mime)) {
        const QImage bitmap = qvariant_cast<QImage>(mime->imageData());
        if (bitmap.isNull())
            throw DispatchError(ErrorCode::Failed, QStringLiteral("The picture on the clipboard cannot be read"));
        auto* picture = new QMimeData;
        picture->setData(QStringLiteral("image/svg+xml"), pictureOf(bitmap));
        clipboard->setMimeData(picture); // empties the clipboard first
    }
    FBook1->PasteFromClipboard();
}

void TForm1::btnPasteValuesClick() { FBook1->PasteValuesOnly(); }

void TForm1::Clear1Click(QObject* sender)
{
    if (sender == action(QStringLiteral("ClearCell1")))
        FBook1->ClearSelection(kClearAll);
    else if (sender == action(QStringLiteral("Clear1")))
        FBook1->ClearSelection(kClearAsk);
}

void TForm1::N3Click() { FBook1->ClearSelection(kClearAll); }
