// Cell content, properties, names and notifications of the workbook; the
// structure edits are in workbook_structure.cpp, undo and redo in
// workbook_undo.cpp.
#include "model/workbook.h"

#include "formula/engine.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/undo.h"

#include <QRegularExpression>

namespace sheet {

namespace {

QStringList initialNumberFormats()
{
    return {
        QStringLiteral("General"),
        QStringLiteral("0"),
        QStringLiteral("0.00"),
        QStringLiteral("#,##0"),
        QStringLiteral("#,##0.00"),
        QStringLiteral("\"R \"#,##0;\"R \"-#,##0"),
        QStringLiteral("\"R \"#,##0;[Red]\"R \"-#,##0"),
        QStringLiteral("\"R \"#,##0.00;\"R \"-#,##0.00"),
        QStringLiteral("\"R \"#,##0.00;[Red]\"R \"-#,##0.00"),
        QStringLiteral("0%"),
        QStringLiteral("0.00%"),
        QStringLiteral("0.00E+00"),
        QStringLiteral("# ?/?"),
        QStringLiteral("# ?" "?/?" "?"),
        QStringLiteral("m/d/yy"),
        QStringLiteral("d-mmm-yy"),
        QStringLiteral("d-mmm"),
        QStringLiteral("mmm-yy"),
        QStringLiteral("h:mm AM/PM"),
        QStringLiteral("h:mm:ss AM/PM"),
        QStringLiteral("h:mm"),
        QStringLiteral("h:mm:ss"),
        QStringLiteral("m/d/yy h:mm"),
    };
}

RangeAddress unite(const RangeAddress& a, const RangeAddress& b)
{
    return {a.sheet, std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
            std::max(a.col2, b.col2)};
}

} // namespace

Workbook::Workbook() : engine_(std::make_unique<Engine>(*this)), undo_(std::make_unique<UndoStack>())
{
    reset();
}

Workbook::~Workbook() = default;

void Workbook::reset()
{
    engine_->clear();
    sheets_.clear();
    sheets_.push_back(std::make_unique<Sheet>(QStringLiteral("Sheet1")));
    strings_.clear();
    activeSheet_ = 0;
    undo_->clear();
    resetProperties();
    modified_ = false;
    notify({Change::Kind::Structure, {}});
}

void Workbook::resetProperties()
{
    title_.clear();
    applicationName_ = QStringLiteral("Calcora One");
    defaultFont_ = QStringLiteral("Arial");
    pageFooter_ = QStringLiteral("Page &P");
    numberFormats_ = initialNumberFormats();
}

int Workbook::sheetCount() const { return int(sheets_.size()); }

const Sheet& Workbook::sheet(int index) const
{
    checkSheet(index);
    return *sheets_[index];
}

Sheet& Workbook::sheet(int index)
{
    checkSheet(index);
    return *sheets_[index];
}

std::optional<int> Workbook::sheetIndex(QStringView name) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

void Workbook::setActiveSheet(int index)
{
    checkSheet(index);
    activeSheet_ = index;
}

void Workbook::checkSheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw EngineError(QStringLiteral("There is no sheet number %1").arg(index + 1));
}

void Workbook::checkAddress(const CellAddress& at) const
{
    checkSheet(at.sheet);
    if (at.row < 0 || at.row >= kMaxRows || at.col < 0 || at.col >= kMaxCols)
        throw EngineError(QStringLiteral("Cell row %1, column %2 is outside the sheet").arg(at.row + 1).arg(at.col + 1));
}

ParseEnvironment Workbook::parseEnvironment(int sheet) const
{
    ParseEnvironment env;
    env.currentSheet = sheet;
    env.sheetIndex = [this](QStringView name) { return sheetIndex(name); };
    return env;
}

std::function<QString(int)> Workbook::sheetNamer() const
{
    return [this](int s) { return s >= 0 && s < sheetCount() ? sheets_[s]->name() : QStringLiteral("#REF"); };
}

// Reading.

Value Workbook::value(const CellAddress& at) const
{
    if (at.sheet < 0 || at.sheet >= sheetCount())
        return Value::error(Error::Ref);
    const CellSlot s = sheets_[at.sheet]->cells().get(at.row, at.col);
    switch (s.kind) {
    case CellKind::Empty: return Value();
    case CellKind::Number: return Value::number(s.number);
    case CellKind::Text: return Value::text(strings_.text(s.id));
    case CellKind::Boolean: return Value::boolean(s.id != 0);
    case CellKind::Error: return Value::error(Error(s.id));
    case CellKind::Formula: return engine_->formula(s.id).value;
    }
    return Value();
}

CellContent Workbook::content(const CellAddress& at) const
{
    CellContent c;
    if (at.sheet < 0 || at.sheet >= sheetCount())
        return c;
    c.kind = sheets_[at.sheet]->cells().get(at.row, at.col).kind;
    c.value = value(at);
    c.formula = formulaText(at);
    return c;
}

QString Workbook::formulaText(const CellAddress& at) const
{
    if (at.sheet < 0 || at.sheet >= sheetCount())
        return {};
    const CellSlot s = sheets_[at.sheet]->cells().get(at.row, at.col);
    if (s.kind != CellKind::Formula)
        return {};
    return printFormula(*engine_->formula(s.id).code, sheetNamer());
}

QString Workbook::editText(const CellAddress& at) const
{
    if (at.sheet < 0 || at.sheet >= sheetCount())
        return {};
    const CellSlot s = sheets_[at.sheet]->cells().get(at.row, at.col);
    switch (s.kind) {
    case CellKind::Empty: return {};
    case CellKind::Number: return formatGeneral(s.number);
    case CellKind::Text: return strings_.text(s.id);
    case CellKind::Boolean: return s.id ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Error: return errorText(Error(s.id));
    case CellKind::Formula: return u'=' + formulaText(at);
    }
    return {};
}

// Writing.

CellSnapshot Workbook::snapshotAt(const CellAddress& at) const
{
    CellSnapshot snap;
    const CellStore& store = sheets_[at.sheet]->cells();
    const CellSlot s = store.get(at.row, at.col);
    snap.kind = s.kind;
    snap.style = store.styleIndex(at.row, at.col);
    switch (s.kind) {
    case CellKind::Number: snap.number = s.number; break;
    case CellKind::Text: snap.text = strings_.text(s.id); break;
    case CellKind::Boolean:
    case CellKind::Error: snap.small = s.id; break;
    case CellKind::Formula: snap.code = engine_->formula(s.id).code; break;
    case CellKind::Empty: break;
    }
    return snap;
}

void Workbook::putSnapshot(const CellAddress& at, const CellSnapshot& snap)
{
    CellStore& store = sheets_[at.sheet]->cells_;
    const CellSlot old = store.get(at.row, at.col);
    if (old.kind == CellKind::Formula)
        engine_->removeFormula(old.id);
    CellSlot slot;
    slot.kind = snap.kind;
    switch (snap.kind) {
    case CellKind::Number: slot.number = snap.number; break;
    case CellKind::Text: slot.id = strings_.intern(snap.text); break;
    case CellKind::Boolean:
    case CellKind::Error: slot.id = snap.small; break;
    case CellKind::Formula: slot.id = engine_->addFormula(at, snap.code); break;
    case CellKind::Empty: break;
    }
    store.set(at.row, at.col, slot);
    engine_->cellChanged(at);
}

void Workbook::record(UndoRecord rec)
{
    if (recordUndo_)
        undo_->push(std::move(rec));
}

void Workbook::edit(const CellAddress& at, const CellSnapshot& after)
{
    checkAddress(at);
    CellChange change{at, recordUndo_ ? snapshotAt(at) : CellSnapshot{}, after};
    putSnapshot(at, after);
    if (recordUndo_) {
        UndoRecord rec;
        rec.cells.push_back(std::move(change));
        record(std::move(rec));
    }
    afterEdit(RangeAddress::of(at));
}

void Workbook::setNumber(const CellAddress& at, double number)
{
    CellSnapshot s;
    s.kind = CellKind::Number;
    s.number = number;
    edit(at, s);
}

void Workbook::setText(const CellAddress& at, const QString& text)
{
    CellSnapshot s;
    s.kind = CellKind::Text;
    s.text = text;
    edit(at, s);
}

void Workbook::setBoolean(const CellAddress& at, bool b)
{
    CellSnapshot s;
    s.kind = CellKind::Boolean;
    s.small = b ? 1 : 0;
    edit(at, s);
}

void Workbook::setErrorValue(const CellAddress& at, Error e)
{
    CellSnapshot s;
    s.kind = CellKind::Error;
    s.small = std::uint32_t(e);
    edit(at, s);
}

void Workbook::setFormula(const CellAddress& at, QStringView formula)
{
    checkAddress(at);
    const ParseResult parsed = parseFormula(formula, parseEnvironment(at.sheet));
    if (!parsed.ok())
        throw EngineError(QStringLiteral("%1 (at character %2)").arg(parsed.error).arg(parsed.position + 1));
    const Formula& f = *parsed.formula;
    if (!f.isConstant()) {
        CellSnapshot s;
        s.kind = CellKind::Formula;
        s.code = parsed.formula;
        edit(at, s);
        return;
    }
    const Node& root = f.nodes.back();
    switch (root.op) {
    case Op::Number: setNumber(at, root.number); break;
    case Op::Negate: setNumber(at, -f.nodes.front().number); break;
    case Op::String: setText(at, f.strings[root.index]); break;
    case Op::Boolean: setBoolean(at, root.index != 0); break;
    default: setErrorValue(at, Error(root.index)); break;
    }
}

void Workbook::setCellInput(const CellAddress& at, const QString& typed)
{
    if (typed.isEmpty()) {
        checkAddress(at);
        clearRange(RangeAddress::of(at));
    } else if (typed.startsWith(u'=') && typed.size() > 1) {
        setFormula(at, QStringView(typed).sliced(1));
    } else if (typed.startsWith(u'\'')) {
        setText(at, typed.mid(1));
    } else if (const auto d = textToNumber(typed)) {
        setNumber(at, *d);
    } else if (typed.compare(u"TRUE", Qt::CaseInsensitive) == 0 || typed.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
        setBoolean(at, typed.size() == 4);
    } else if (const auto e = parseError(typed)) {
        setErrorValue(at, *e);
    } else {
        setText(at, typed);
    }
}

void Workbook::setContent(const CellAddress& at, const CellContent& content)
{
    switch (content.kind) {
    case CellKind::Empty:
        checkAddress(at);
        clearRange(RangeAddress::of(at));
        return;
    case CellKind::Formula: setFormula(at, content.formula); return;
    case CellKind::Number: setNumber(at, toNumber(content.value).isNumber() ? toNumber(content.value).asNumber() : 0); return;
    case CellKind::Text: setText(at, content.value.isText() ? content.value.asText() : QString()); return;
    case CellKind::Boolean: setBoolean(at, content.value.isBoolean() && content.value.asBoolean()); return;
    case CellKind::Error: setErrorValue(at, content.value.isError() ? content.value.asError() : Error::Value); return;
    }
}

void Workbook::clearRange(const RangeAddress& range)
{
    checkAddress({range.sheet, range.row1, range.col1});
    checkAddress({range.sheet, range.row2, range.col2});
    std::vector<CellAddress> filled;
    sheets_[range.sheet]->cells().forEach(range.row1, range.col1, range.row2, range.col2,
                                          [&](int row, int col, const CellSlot&) {
                                              filled.push_back({range.sheet, row, col});
                                              return true;
                                          });
    UndoRecord rec;
    for (const CellAddress& at : filled) {
        if (recordUndo_)
            rec.cells.push_back({at, snapshotAt(at), CellSnapshot{}});
        putSnapshot(at, CellSnapshot{});
    }
    // Recorded even when nothing was there, so that every command the user
    // gave is one step of undo.
    record(std::move(rec));
    afterEdit(range);
}

void Workbook::copyCells(const RangeAddress& from, const CellAddress& to)
{
    checkAddress({from.sheet, from.row1, from.col1});
    checkAddress({from.sheet, from.row2, from.col2});
    checkAddress(to);
    const CellAddress end{to.sheet, to.row + from.rows() - 1, to.col + from.cols() - 1};
    if (end.row >= kMaxRows || end.col >= kMaxCols)
        throw EngineError(QStringLiteral("The copy does not fit on the sheet"));
    const int dRows = to.row - from.row1, dCols = to.col - from.col1;
    // Read everything first, so that an overlapping target cannot feed the copy.
    std::vector<std::pair<CellAddress, CellSnapshot>> copies;
    sheets_[from.sheet]->cells().forEach(from.row1, from.col1, from.row2, from.col2,
                                         [&](int row, int col, const CellSlot&) {
                                             CellSnapshot snap = snapshotAt({from.sheet, row, col});
                                             if (snap.kind == CellKind::Formula)
                                                 snap.code = translateReferences(*snap.code, dRows, dCols);
                                             copies.emplace_back(CellAddress{to.sheet, row + dRows, col + dCols},
                                                                 std::move(snap));
                                             return true;
                                         });
    EditBatch batch(*this);
    clearRange(RangeAddress::normalised(to.sheet, to.row, to.col, end.row, end.col));
    for (const auto& [at, snap] : copies)
        edit(at, snap);
}

// Recalculation and notification.

void Workbook::afterEdit(const RangeAddress& range)
{
    modified_ = true;
    if (batchDepth_ > 0) {
        batchRange_ = batchTouched_ && batchRange_.sheet == range.sheet ? unite(batchRange_, range) : range;
        batchTouched_ = true;
        return;
    }
    notify({Change::Kind::Cells, range});
    recalculateIfDue();
}

void Workbook::recalculateIfDue()
{
    if (!engine_->hasPending())
        return;
    engine_->recalculate();
    notify({Change::Kind::Recalculated, {}});
}

void Workbook::recalculateAll()
{
    engine_->recalculateAll();
    notify({Change::Kind::Recalculated, {}});
}

void Workbook::recalculateVolatile()
{
    recalculateIfDue();
}

Workbook::EditBatch::EditBatch(Workbook& wb) : wb_(wb)
{
    if (wb_.batchDepth_++ == 0)
        wb_.batchTouched_ = false;
    wb_.undo_->beginGroup();
}

Workbook::EditBatch::~EditBatch()
{
    wb_.undo_->endGroup();
    if (--wb_.batchDepth_ > 0)
        return;
    if (wb_.batchTouched_) {
        wb_.batchTouched_ = false;
        wb_.notify({Change::Kind::Cells, wb_.batchRange_});
    }
    wb_.recalculateIfDue();
}

void Workbook::notify(const Change& change)
{
    const auto listeners = listeners_; // a listener may remove itself
    for (const auto& [id, fn] : listeners)
        fn(change);
}

int Workbook::addListener(std::function<void(const Change&)> listener)
{
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Workbook::removeListener(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Properties and names.

void Workbook::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    modified_ = true;
    notify({Change::Kind::Properties, {}});
}

int Workbook::addNumberFormat(const QString& format)
{
    const int i = int(numberFormats_.indexOf(format));
    if (i >= 0)
        return i;
    numberFormats_.append(format);
    return int(numberFormats_.size() - 1);
}

bool Workbook::isValidName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_\\\\][A-Za-z0-9_.]{0,254}$"));
    static const QRegularExpression cellLike(QStringLiteral("^[A-Za-z]{1,3}[0-9]+$"));
    if (!re.match(name).hasMatch() || cellLike.match(name).hasMatch())
        return false;
    return name.compare(u"TRUE", Qt::CaseInsensitive) != 0 && name.compare(u"FALSE", Qt::CaseInsensitive) != 0;
}

void Workbook::defineName(const QString& name, const QString& formula)
{
    if (!isValidName(name))
        throw EngineError(QStringLiteral("'%1' is not a valid name").arg(name));
    const ParseResult parsed = parseFormula(formula, parseEnvironment(activeSheet_));
    if (!parsed.ok())
        throw EngineError(QStringLiteral("%1 (at character %2)").arg(parsed.error).arg(parsed.position + 1));
    UndoRecord rec;
    rec.kind = UndoRecord::Kind::Names;
    rec.namesBefore = engine_->names();
    engine_->setName(name, parsed.formula);
    rec.namesAfter = engine_->names();
    record(std::move(rec));
    modified_ = true;
    notify({Change::Kind::Names, {}});
    if (batchDepth_ == 0)
        recalculateIfDue();
}

void Workbook::removeName(const QString& name)
{
    if (!engine_->nameCode(name))
        throw EngineError(QStringLiteral("There is no name '%1'").arg(name));
    UndoRecord rec;
    rec.kind = UndoRecord::Kind::Names;
    rec.namesBefore = engine_->names();
    engine_->removeName(name);
    rec.namesAfter = engine_->names();
    record(std::move(rec));
    modified_ = true;
    notify({Change::Kind::Names, {}});
    if (batchDepth_ == 0)
        recalculateIfDue();
}

std::vector<DefinedName> Workbook::definedNames() const
{
    std::vector<DefinedName> out;
    for (const auto& entry : engine_->names())
        out.push_back({entry.name, printFormula(*entry.code, sheetNamer())});
    std::sort(out.begin(), out.end(), [](const DefinedName& a, const DefinedName& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

std::size_t Workbook::formulaCount() const { return engine_->formulaCount(); }

std::size_t Workbook::cellMemoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto& s : sheets_)
        bytes += s->cells().memoryBytes();
    return bytes;
}

} // namespace sheet
