// Reading a sheet's drawing part: each anchor becomes a place and a size on
// the sheet, and the element inside it goes to the kind that reads it. An
// alternate-content block is read from its fallback, which every reader is
// meant to understand. A drawing that cannot be read costs its objects,
// never the cells.
#include "io/xlsx/drawing_anchor.h"
#include "io/xlsx/drawing_kinds.h"
#include "io/xlsx/drawing_part.h"
#include "io/xlsx/package.h"
#include "io/xlsx/read_context.h"
#include "io/xlsx/xml_input.h"

#include <QStringList>

namespace sheet::xlsx {
namespace {

const QString kNotShown = QStringLiteral("shapes, charts and other drawing objects this program does not have");

enum class AnchorKind
{
    TwoCell,
    OneCell,
    Absolute
};

class DrawingReader final : public DrawingInput
{
public:
    DrawingReader(ReadContext& c, Package& package, const QString& part, int sheet, const QByteArray& xml)
        : c_(c), package_(package), sheet_(sheet), in_(xml, part)
    {
        QString error;
        rels_ = package.relationships(part, &error);
    }

    XmlInput& xml() override { return in_; }
    int depth() const override { return depth_; }
    Workbook& workbook() override { return c_.workbook; }
    int sheet() const override { return sheet_; }
    Package& package() override { return package_; }
    const Relationship* relationship(const QString& id) const override;
    std::optional<QByteArray> relatedPart(const QString& id, qsizetype most, QString* partName) override;
    // Kept until the whole part has read well: a damaged part is named as
    // that alone.
    void leftOut(const QString& what) override
    {
        noted_ = true;
        notes_ << what;
    }

    // False when the part is damaged.
    bool run();
    // In document order, back to front.
    std::vector<SheetObject>& objects() { return objects_; }
    const QStringList& notes() const { return notes_; }

private:
    void readAnchors(int depth);
    void readAnchor(AnchorKind kind, int depth);
    CellPoint readPoint(int depth);
    void readContent(SheetObject object);

    ReadContext& c_;
    Package& package_;
    int sheet_;
    XmlInput in_;
    std::vector<Relationship> rels_;
    std::vector<SheetObject> objects_;
    QStringList notes_;
    int depth_ = 0;
    bool noted_ = false;
};

const Relationship* DrawingReader::relationship(const QString& id) const
{
    for (const Relationship& r : rels_)
        if (r.id == id && !r.external && !r.target.isEmpty())
            return &r;
    return nullptr;
}

std::optional<QByteArray> DrawingReader::relatedPart(const QString& id, qsizetype most, QString* partName)
{
    const Relationship* r = relationship(id);
    if (!r || !package_.contains(r->target))
        return std::nullopt;
    QString error;
    // The size first, so that a part too large is never inflated.
    if (const auto source = package_.stream(r->target, &error); !source || source->size() > most)
        return std::nullopt;
    QByteArray bytes = package_.read(r->target, &error);
    if (!error.isEmpty())
        return std::nullopt;
    if (partName)
        *partName = r->target;
    return bytes;
}

bool DrawingReader::run()
{
    if (!in_.nextChild(0))
        return false;
    readAnchors(1);
    return in_.error().isEmpty();
}

// Anchors are the children at depth.
void DrawingReader::readAnchors(int depth)
{
    while (in_.nextChild(depth)) {
        const QByteArrayView name = in_.name();
        if (name == "twoCellAnchor")
            readAnchor(AnchorKind::TwoCell, depth + 1);
        else if (name == "oneCellAnchor")
            readAnchor(AnchorKind::OneCell, depth + 1);
        else if (name == "absoluteAnchor")
            readAnchor(AnchorKind::Absolute, depth + 1);
        else if (name == "AlternateContent")
            while (in_.nextChild(depth + 1))
                if (in_.name() == "Fallback")
                    readAnchors(depth + 2);
    }
}

CellPoint DrawingReader::readPoint(int depth)
{
    CellPoint p;
    while (in_.nextChild(depth)) {
        // The name is gone once the text is read.
        const QByteArrayView name = in_.name();
        qint64 col = -1, row = -1;
        qint64* field = nullptr;
        if (name == "col")
            field = &col;
        else if (name == "row")
            field = &row;
        else if (name == "colOff")
            field = &p.colOffset;
        else if (name == "rowOff")
            field = &p.rowOffset;
        if (!field)
            continue;
        const QByteArrayView text = in_.textBytes();
        bool ok = false;
        const qint64 value = QByteArray(text.data(), text.size()).trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        *field = std::max<qint64>(value, 0);
        if (col >= 0)
            p.col = int(std::min<qint64>(col, kMaxCols - 1));
        if (row >= 0)
            p.row = int(std::min<qint64>(row, kMaxRows - 1));
    }
    return p;
}

// The anchor's children are at depth.
void DrawingReader::readAnchor(AnchorKind kind, int depth)
{
    const Sheet& sheet = c_.workbook.sheet(sheet_);
    CellPoint from, to;
    qint64 x = 0, y = 0, cx = 0, cy = 0;
    while (in_.nextChild(depth)) {
        const QByteArrayView name = in_.name();
        if (name == "from") {
            from = readPoint(depth + 1);
        } else if (name == "to") {
            to = readPoint(depth + 1);
        } else if (name == "pos") {
            x = in_.integer("x").value_or(0);
            y = in_.integer("y").value_or(0);
        } else if (name == "ext") {
            cx = in_.integer("cx").value_or(0);
            cy = in_.integer("cy").value_or(0);
        } else if (name != "clientData") {
            SheetObject o;
            if (kind == AnchorKind::Absolute)
                from = pointAt(sheet, x, y);
            o.anchor = anchorAt(from);
            if (kind == AnchorKind::TwoCell) {
                o.width = widthBetween(sheet, from, to);
                o.height = heightBetween(sheet, from, to);
            } else {
                o.width = std::max(emuToTwips(cx), 1);
                o.height = std::max(emuToTwips(cy), 1);
            }
            depth_ = depth + 1;
            readContent(std::move(o));
        }
    }
}

void DrawingReader::readContent(SheetObject object)
{
    const QByteArrayView element = in_.name();
    for (const DrawingKind* kind : drawingKinds()) {
        if (element != kind->element)
            continue;
        noted_ = false;
        if (kind->read(*this, object)) {
            if (int(objects_.size()) < kMaxObjectsPerSheet)
                objects_.push_back(std::move(object));
            else
                leftOut(QStringLiteral("objects past the %1th on a sheet").arg(kMaxObjectsPerSheet));
        } else if (!noted_) {
            leftOut(kNotShown);
        }
        return;
    }
    leftOut(kNotShown);
}

} // namespace

void readDrawing(ReadContext& c, Package& package, const QString& sheetPart, int sheet, const QString& relationId)
{
    const QString unreadable = QStringLiteral("drawings that cannot be read (their pictures and charts)");
    QString error;
    const std::vector<Relationship> rels = package.relationships(sheetPart, &error);
    const Relationship* rel = nullptr;
    for (const Relationship& r : rels)
        if (r.id == relationId && !r.external && r.type == u"drawing")
            rel = &r;
    if (!error.isEmpty() || !rel || !package.contains(rel->target)) {
        c.leftOut(unreadable);
        return;
    }
    const QByteArray xml = package.read(rel->target, &error);
    if (!error.isEmpty()) {
        c.leftOut(unreadable);
        return;
    }
    DrawingReader reader(c, package, rel->target, sheet, xml);
    if (!reader.run()) {
        c.leftOut(unreadable);
        return;
    }
    for (const QString& note : reader.notes())
        c.leftOut(note);
    ObjectLayer& layer = c.workbook.sheet(sheet).objects();
    for (SheetObject& o : reader.objects())
        layer.add(std::move(o));
}

} // namespace sheet::xlsx
