// The picture kind of a drawing; see drawing_picture.h.
#include "io/xlsx/drawing_picture.h"

#include "io/picture_render.h"
#include "io/xlsx/xml_input.h"
#include "io/xlsx/xml_output.h"

#include <algorithm>
#include <cmath>

namespace sheet::xlsx {
namespace {

const QString kSvgType = QStringLiteral("image/svg+xml");
const char* kSvgExtensionUri = "{96DAC541-7B7A-43D3-8B79-37D633B846F1}";

// The file extension of a picture type xlsx holds as it is; empty for one
// it does not.
QString extensionOf(const QString& type)
{
    if (type == u"image/png")
        return QStringLiteral("png");
    if (type == u"image/jpeg")
        return QStringLiteral("jpeg");
    if (type == u"image/gif")
        return QStringLiteral("gif");
    if (type == kSvgType)
        return QStringLiteral("svg");
    return {};
}

// The type of a bitmap by its first bytes; empty for one we cannot show.
QString bitmapType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    return {};
}

bool looksLikeSvg(const QByteArray& bytes) { return bytes.left(4096).contains("<svg"); }

bool writesPicture(const SheetObject& o)
{
    return o.kind == ObjectKind::Picture && !o.data.isEmpty() && !extensionOf(o.dataType).isEmpty();
}

// The bitmap beside an SVG: its place's size at 96 dpi, at most 2048
// pixels on a side, which is plenty for a stand-in.
QByteArray fallbackOf(const SheetObject& o)
{
    constexpr double kMostPixels = 2048;
    double w = o.width / 15.0;
    double h = o.height / 15.0;
    const double scale = std::min(1.0, kMostPixels / std::max(w, h));
    w = std::max(1.0, std::round(w * scale));
    h = std::max(1.0, std::round(h * scale));
    return io::pngOfSvg(o.data, int(w), int(h));
}

void writePicture(DrawingOutput& out, const SheetObject& o, QByteArray& xml)
{
    const QString image = QStringLiteral("image");
    QString bitmapId, svgId;
    if (o.dataType == kSvgType) {
        svgId = out.addPart(QStringLiteral("xl/media/image%1.svg"), o.data, kSvgType, image);
        bitmapId =
            out.addPart(QStringLiteral("xl/media/image%1.png"), fallbackOf(o), QStringLiteral("image/png"), image);
    } else {
        bitmapId =
            out.addPart(QStringLiteral("xl/media/image%1.") + extensionOf(o.dataType), o.data, o.dataType, image);
    }
    xml += "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + QByteArray::number(out.shapeId()) + "\" name=\"";
    appendEscaped(xml, o.name);
    xml += "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
           "<xdr:blipFill><a:blip r:embed=\"";
    appendEscaped(xml, bitmapId);
    xml += '"';
    if (!svgId.isEmpty()) {
        xml += QByteArray("><a:extLst><a:ext uri=\"") + kSvgExtensionUri
               + "\"><asvg:svgBlip xmlns:asvg=\"http://schemas.microsoft.com/office/drawing/2016/SVG/main\" "
                 "r:embed=\"";
        appendEscaped(xml, svgId);
        xml += "\"/></a:ext></a:extLst></a:blip>";
    } else {
        xml += "/>";
    }
    xml += "<a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>";
    out.appendTransform(xml, "a:xfrm");
    xml += "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>";
}

struct BlipIds
{
    QString bitmap;
    QString svg;
    bool linked = false;
};

BlipIds readBlip(XmlInput& in, int depth)
{
    BlipIds ids;
    ids.bitmap = in.attribute("r:embed");
    ids.linked = in.hasAttribute("r:link");
    while (in.nextChild(depth))         // extLst
        while (in.nextChild(depth + 1)) // ext
            while (in.nextChild(depth + 2))
                if (in.name() == "svgBlip")
                    ids.svg = in.attribute("r:embed");
    return ids;
}

bool readPicture(DrawingInput& in, SheetObject& o)
{
    XmlInput& xml = in.xml();
    const int d = in.depth();
    BlipIds ids;
    while (xml.nextChild(d)) {
        if (xml.name() == "nvPicPr") {
            while (xml.nextChild(d + 1))
                if (xml.name() == "cNvPr")
                    o.name = xml.attribute("name");
        } else if (xml.name() == "blipFill") {
            while (xml.nextChild(d + 1))
                if (xml.name() == "blip")
                    ids = readBlip(xml, d + 2);
        }
    }
    o.kind = ObjectKind::Picture;
    if (!ids.svg.isEmpty()) {
        if (const auto svg = in.relatedPart(ids.svg, kMaxObjectBytes); svg && looksLikeSvg(*svg)) {
            o.dataType = kSvgType;
            o.data = *svg;
            return true;
        }
    }
    if (ids.bitmap.isEmpty()) {
        if (ids.linked)
            in.leftOut(QStringLiteral("pictures linked from outside the file (never fetched)"));
        return false;
    }
    const auto bitmap = in.relatedPart(ids.bitmap, kMaxObjectBytes);
    if (!bitmap) {
        in.leftOut(
            QStringLiteral("pictures that are missing from the file or larger than %1 MB").arg(kMaxObjectBytes >> 20));
        return false;
    }
    o.dataType = bitmapType(*bitmap);
    if (o.dataType.isEmpty() && looksLikeSvg(*bitmap))
        o.dataType = kSvgType;
    if (o.dataType.isEmpty()) {
        in.leftOut(QStringLiteral("pictures in formats this program does not show (such as EMF, WMF or TIFF)"));
        return false;
    }
    o.data = *bitmap;
    return true;
}

} // namespace

const DrawingKind kPictureDrawing{&writesPicture, &writePicture, "pic", &readPicture};

} // namespace sheet::xlsx
