// The renderer handed in for SVG pictures, and the transparent pixel that
// stands in without one.
#include "io/picture_render.h"

#include "io/crc32.h"

#include <QtEndian>
#include <atomic>
#include <zlib.h>

namespace sheet::io {
namespace {

std::atomic<SvgToPng> renderer{nullptr};

void appendChunk(QByteArray& png, const char* type, const QByteArray& body)
{
    char length[4];
    qToBigEndian(quint32(body.size()), length);
    png.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + body;
    png += typed;
    char crc[4];
    qToBigEndian(crc32(typed), crc);
    png.append(crc, 4);
}

} // namespace

void setSvgToPng(SvgToPng render) { renderer = render; }

QByteArray pngOfSvg(const QByteArray& svg, int widthPx, int heightPx)
{
    if (const SvgToPng render = renderer.load()) {
        QByteArray png = render(svg, widthPx, heightPx);
        if (!png.isEmpty())
            return png;
    }
    return transparentPng();
}

QByteArray transparentPng()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // 1 x 1, 8 bits per channel, RGBA.
    const char header[13] = {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0};
    appendChunk(png, "IHDR", QByteArray(header, 13));
    const unsigned char row[5] = {0, 0, 0, 0, 0}; // no filter, one clear pixel
    uLongf size = compressBound(sizeof row);
    QByteArray deflated(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(deflated.data()), &size, row, sizeof row);
    deflated.resize(qsizetype(size));
    appendChunk(png, "IDAT", deflated);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace sheet::io
