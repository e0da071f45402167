// The kinds of sheet object that xlsx keeps in a sheet's drawing part
// (xl/drawings/drawingN.xml). The part, its relationships, the anchors that
// place each object on the cells, the content types and the numbering of
// the parts it refers to belong to drawing_part.cpp; a kind only turns its
// objects into the element that stands inside an anchor (xdr:pic, xdr:sp,
// xdr:graphicFrame) and back. Each kind is one DrawingKind row, declared in
// its own header and listed in drawing_kinds.cpp.
#pragma once

#include "model/objects.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace sheet {
class Workbook;
}

namespace sheet::xlsx {

class XmlInput;
class Package;
struct ReadContext;
struct Relationship;

// What a kind's writer may use while it writes one object.
class DrawingOutput
{
public:
    virtual ~DrawingOutput() = default;
    virtual const Workbook& workbook() const = 0;
    virtual int sheet() const = 0;
    // The id for the object's cNvPr, unique within the drawing.
    virtual int shapeId() const = 0;
    // The object's place and size in EMU as a transform element of that
    // name ("a:xfrm" in a picture's or shape's properties, "xdr:xfrm" in a
    // graphic frame); the anchor around it says the same in cells.
    virtual void appendTransform(QByteArray& xml, const char* element) const = 0;
    // Adds a part the drawing refers to, named from pattern with the
    // package's next free number ("xl/media/image%1.png" becomes
    // "xl/media/image3.png"), and returns the drawing's relationship id for
    // it. relationType is the last segment of the type URI ("image",
    // "chart"). partName, when given, receives the part's name.
    virtual QString addPart(const QString& pattern, const QByteArray& bytes, const QString& contentType,
                            const QString& relationType, QString* partName = nullptr) = 0;
    // Adds a part that nothing in the drawing names directly, such as the
    // relationships of a part added above.
    virtual void addLoosePart(const QString& name, const QByteArray& bytes, const QString& contentType) = 0;
};

// What a kind's reader may use while it reads one element.
class DrawingInput
{
public:
    virtual ~DrawingInput() = default;
    virtual XmlInput& xml() = 0;
    // The depth of the children of the element being read, the one to
    // give XmlInput::nextChild for them.
    virtual int depth() const = 0;
    virtual Workbook& workbook() = 0;
    virtual int sheet() const = 0;
    virtual Package& package() = 0;
    // The drawing's relationship of that id; null when there is none, or
    // when it points outside the package (which is never followed).
    virtual const Relationship* relationship(const QString& id) const = 0;
    // The part that relationship names, read whole; nothing when it is
    // missing, outside, unreadable or larger than most bytes.
    virtual std::optional<QByteArray> relatedPart(const QString& id, qsizetype most, QString* partName = nullptr) = 0;
    // Names, once per read, something the file holds that is not kept.
    virtual void leftOut(const QString& what) = 0;
};

struct DrawingKind
{
    // Whether this kind writes the object.
    bool (*writes)(const SheetObject& object);
    // Appends the element that stands inside the object's anchor.
    void (*write)(DrawingOutput& out, const SheetObject& object, QByteArray& xml);
    // The element inside an anchor that this kind reads, without prefix.
    const char* element;
    // Reads that element (the input stands on its start tag) into object,
    // whose anchor and size are already set: its kind, name and payload.
    // False when it holds nothing this kind keeps; the object is then
    // reported as left out (in a text of the kind's own, if it gave one).
    bool (*read)(DrawingInput& in, SheetObject& object);
};

// Every kind, in the order they are asked.
std::span<const DrawingKind* const> drawingKinds();

} // namespace sheet::xlsx
