// Writing and reading the drawing parts of a workbook; see drawing_part.h.
#include "io/xlsx/drawing_part.h"

#include "io/xlsx/drawing_anchor.h"
#include "io/xlsx/drawing_kinds.h"
#include "io/xlsx/package.h"
#include "io/xlsx/read_context.h"
#include "io/xlsx/xml_input.h"
#include "io/xlsx/xml_output.h"
#include "io/xlsx/zip_writer.h"

#include <QHash>

namespace sheet::xlsx {
namespace {

const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char* kDrawingContentType = "application/vnd.openxmlformats-officedocument.drawing+xml";
// Every worksheet we write refers to its drawing by this id: the drawing is
// the one part a worksheet of ours relates to.
const char* kDrawingRelationId = "rId1";

const DrawingKind* writerOf(const SheetObject& o)
{
    for (const DrawingKind* kind : drawingKinds())
        if (kind->writes(o))
            return kind;
    return nullptr;
}

QByteArray relationship(const QString& id, const QString& type, const QString& target)
{
    QByteArray out = "<Relationship Id=\"";
    appendEscaped(out, id);
    out += "\" Type=\"";
    out += kRelationshipType;
    appendEscaped(out, type);
    out += "\" Target=\"";
    appendEscaped(out, target);
    out += "\"/>";
    return out;
}

QByteArray relationshipsPartOf(const QByteArray& entries)
{
    return QByteArray(kXmlHead)
           + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + entries
           + "</Relationships>";
}

void appendPoint(QByteArray& xml, const char* element, const CellPoint& p)
{
    xml += QByteArray("<xdr:") + element + "><xdr:col>" + QByteArray::number(p.col) + "</xdr:col><xdr:colOff>"
           + QByteArray::number(p.colOffset) + "</xdr:colOff><xdr:row>" + QByteArray::number(p.row)
           + "</xdr:row><xdr:rowOff>" + QByteArray::number(p.rowOffset) + "</xdr:rowOff></xdr:" + element + ">";
}

// One sheet's drawing as it is written, with the parts it refers to.
class DrawingBuilder final : public DrawingOutput
{
public:
    DrawingBuilder(const Workbook& wb, int sheet, QHash<QString, int>& numbers,
                   std::vector<PackageDrawings::Part>& parts)
        : wb_(wb), sheet_(sheet), numbers_(numbers), parts_(parts)
    {
    }

    const Workbook& workbook() const override { return wb_; }
    int sheet() const override { return sheet_; }
    int shapeId() const override { return shapeId_; }

    void appendTransform(QByteArray& xml, const char* element) const override
    {
        const Sheet& s = wb_.sheet(sheet_);
        xml += QByteArray("<") + element + "><a:off x=\"" + QByteArray::number(leftEmu(s, *object_)) + "\" y=\""
               + QByteArray::number(topEmu(s, *object_)) + "\"/><a:ext cx=\""
               + QByteArray::number(qint64(object_->width) * kEmuPerTwip) + "\" cy=\""
               + QByteArray::number(qint64(object_->height) * kEmuPerTwip) + "\"/></" + element + ">";
    }

    QString addPart(const QString& pattern, const QByteArray& bytes, const QString& contentType,
                    const QString& relationType, QString* partName) override
    {
        const QString name = pattern.arg(++numbers_[pattern]);
        parts_.push_back({name, bytes, contentType});
        if (partName)
            *partName = name;
        const QString id = QStringLiteral("rId%1").arg(++relations_);
        // Drawings live in xl/drawings/, so a part elsewhere in xl/ is one
        // folder up.
        const QString target = name.startsWith(u"xl/") ? QStringLiteral("../") + name.mid(3) : u'/' + name;
        rels_ += relationship(id, relationType, target);
        return id;
    }

    void addLoosePart(const QString& name, const QByteArray& bytes, const QString& contentType) override
    {
        parts_.push_back({name, bytes, contentType});
    }

    QByteArray build()
    {
        const Sheet& s = wb_.sheet(sheet_);
        QByteArray xml = kXmlHead;
        xml += "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
        for (const SheetObject& o : s.objects().objects()) {
            const DrawingKind* kind = writerOf(o);
            if (!kind)
                continue;
            object_ = &o;
            ++shapeId_;
            xml += "<xdr:twoCellAnchor editAs=\"oneCell\">";
            appendPoint(xml, "from", topLeft(o));
            appendPoint(xml, "to", bottomRight(s, o));
            kind->write(*this, o, xml);
            xml += "<xdr:clientData/></xdr:twoCellAnchor>";
        }
        xml += "</xdr:wsDr>";
        return xml;
    }

    QByteArray relationships() const { return rels_.isEmpty() ? QByteArray() : relationshipsPartOf(rels_); }

private:
    const Workbook& wb_;
    int sheet_;
    QHash<QString, int>& numbers_;
    std::vector<PackageDrawings::Part>& parts_;
    const SheetObject* object_ = nullptr;
    int shapeId_ = 1;
    int relations_ = 0;
    QByteArray rels_;
};

} // namespace

bool hasDrawing(const Sheet& sheet)
{
    const auto& objects = sheet.objects().objects();
    return std::any_of(objects.begin(), objects.end(), [](const SheetObject& o) { return writerOf(o) != nullptr; });
}

void appendDrawingReference(QByteArray& out, const Sheet& sheet)
{
    if (hasDrawing(sheet))
        out += QByteArray("<drawing r:id=\"") + kDrawingRelationId + "\"/>";
}

PackageDrawings::PackageDrawings(const Workbook& wb) : drawingOfSheet_(size_t(wb.sheetCount()), 0)
{
    QHash<QString, int> numbers;
    int drawings = 0;
    for (int i = 0; i < wb.sheetCount(); ++i) {
        if (!hasDrawing(wb.sheet(i)))
            continue;
        drawingOfSheet_[size_t(i)] = ++drawings;
        DrawingBuilder builder(wb, i, numbers, parts_);
        const QString name = QStringLiteral("xl/drawings/drawing%1.xml").arg(drawings);
        QByteArray xml = builder.build();
        parts_.push_back({name, std::move(xml), QString::fromLatin1(kDrawingContentType)});
        if (QByteArray rels = builder.relationships(); !rels.isEmpty())
            parts_.push_back({relationshipsPart(name), std::move(rels), {}});
    }
}

QByteArray PackageDrawings::contentTypes() const
{
    QByteArray out;
    for (const Part& p : parts_) {
        if (p.contentType.isEmpty())
            continue;
        out += "<Override PartName=\"/";
        appendEscaped(out, p.name);
        out += "\" ContentType=\"";
        appendEscaped(out, p.contentType);
        out += "\"/>";
    }
    return out;
}

QByteArray PackageDrawings::sheetRelationships(int sheet) const
{
    const int drawing = drawingOfSheet_[size_t(sheet)];
    if (drawing == 0)
        return {};
    return relationshipsPartOf(relationship(QString::fromLatin1(kDrawingRelationId), QStringLiteral("drawing"),
                                            QStringLiteral("../drawings/drawing%1.xml").arg(drawing)));
}

void PackageDrawings::addTo(ZipWriter& zip) const
{
    for (const Part& p : parts_)
        zip.add(p.name, p.bytes);
}

} // namespace sheet::xlsx
