// Evaluation of one formula: operands, operators, references, names and
// function calls.
#include "formula/evaluator.h"

#include "formula/engine.h"
#include "model/book_store.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace sheet {

namespace {

// Arrays that element-wise operators build stay below this size, and all of
// one formula's arrays within the engine's budget; beyond them the result is
// #NUM!, as for any number too large to compute.
constexpr long kMaxArrayCells = 1 << 20;

Value checked(double d) { return std::isfinite(d) ? Value::number(d) : Value::error(Error::Num); }

Value arithmetic(Op op, double x, double y)
{
    switch (op) {
    case Op::Add: return checked(x + y);
    case Op::Sub: return checked(x - y);
    case Op::Mul: return checked(x * y);
    case Op::Div: return y == 0 ? Value::error(Error::Div0) : checked(x / y);
    case Op::Pow:
        if (x == 0 && y == 0)
            return Value::error(Error::Num);
        if (x == 0 && y < 0)
            return Value::error(Error::Div0);
        return checked(std::pow(x, y));
    default: return Value::error(Error::Value);
    }
}

// Numbers compare as the other spreadsheets compare them: in their first 15
// significant digits, so that 0.1+0.2 equals 0.3. Only numbers that close
// pay for the rounding.
int compareNumbers(double x, double y)
{
    if (x == y)
        return 0;
    if (std::fabs(x - y) > 1e-14 * std::max(std::fabs(x), std::fabs(y)) || !std::isfinite(x) || !std::isfinite(y))
        return x < y ? -1 : 1;
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%.14e", x);
    std::snprintf(b, sizeof b, "%.14e", y);
    const double rx = std::strtod(a, nullptr), ry = std::strtod(b, nullptr);
    return rx == ry ? 0 : rx < ry ? -1 : 1;
}

// Two numbers, the common case, compare and combine without conversions.
Value numericBinary(Op op, double x, double y)
{
    switch (op) {
    case Op::Eq: return Value::boolean(compareNumbers(x, y) == 0);
    case Op::Ne: return Value::boolean(compareNumbers(x, y) != 0);
    case Op::Lt: return Value::boolean(compareNumbers(x, y) < 0);
    case Op::Le: return Value::boolean(compareNumbers(x, y) <= 0);
    case Op::Gt: return Value::boolean(compareNumbers(x, y) > 0);
    case Op::Ge: return Value::boolean(compareNumbers(x, y) >= 0);
    default: return arithmetic(op, x, y);
    }
}

// Operands that are one cell or one number, whose values need no tree walk.
bool isScalarLeaf(Op op) { return op == Op::Ref || op == Op::Number; }

} // namespace

Value applyBinary(Op op, const Value& a, const Value& b)
{
    if (a.isNumber() && b.isNumber() && op != Op::Concat)
        return numericBinary(op, a.asNumber(), b.asNumber());
    if (op == Op::Concat) {
        const Value x = toText(a);
        if (x.isError())
            return x;
        const Value y = toText(b);
        if (y.isError())
            return y;
        if (x.asText().size() + y.asText().size() > kMaxTextLength)
            return Value::error(Error::Value);
        return Value::text(x.asText() + y.asText());
    }
    if (op >= Op::Eq && op <= Op::Ge) {
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        if (op == Op::Eq || op == Op::Ne)
            return Value::boolean(equalValues(a, b) == (op == Op::Eq));
        const int c = compareValues(a, b);
        switch (op) {
        case Op::Lt: return Value::boolean(c < 0);
        case Op::Le: return Value::boolean(c <= 0);
        case Op::Gt: return Value::boolean(c > 0);
        default: return Value::boolean(c >= 0);
        }
    }
    // TRUE and FALSE count as 1 and 0, as in (A1:A9>2)*B1:B9, without the
    // general conversion.
    const bool plainA = a.isNumber() || a.isBoolean(), plainB = b.isNumber() || b.isBoolean();
    if (plainA && plainB)
        return arithmetic(op, a.isNumber() ? a.asNumber() : double(a.asBoolean()),
                          b.isNumber() ? b.asNumber() : double(b.asBoolean()));
    const Value x = toNumber(a);
    if (x.isError())
        return x;
    const Value y = toNumber(b);
    if (y.isError())
        return y;
    return arithmetic(op, x.asNumber(), y.asNumber());
}

// The arguments of one call, each evaluated when the function asks.
class CallArgs : public ArgList
{
public:
    CallArgs(Evaluator& ev, const Formula& f, const std::size_t* children, std::size_t count, bool arrays)
        : ev_(ev), f_(f), children_(children), count_(count), arrays_(arrays)
    {
    }

    std::size_t size() const override { return count_; }
    bool isOmitted(std::size_t i) const override { return i >= count_ || f_.nodes[children_[i]].op == Op::Missing; }
    Operand operand(std::size_t i) override
    {
        if (i >= count_)
            return Value();
        const Mode mode(ev_, arrays_);
        return ev_.eval(f_, children_[i]);
    }
    Value value(std::size_t i) override
    {
        if (i >= count_)
            return Value();
        const Mode mode(ev_, arrays_);
        return ev_.evalValue(f_, children_[i]);
    }

private:
    // Array mode for the arguments of a function that takes arrays, and
    // back to the caller's mode after them.
    struct Mode
    {
        Evaluator& ev;
        bool was;
        Mode(Evaluator& e, bool arrays) : ev(e), was(e.arrayMode_) { e.arrayMode_ = was || arrays; }
        ~Mode() { ev.arrayMode_ = was; }
    };
    Evaluator& ev_;
    const Formula& f_;
    const std::size_t* children_;
    std::size_t count_;
    bool arrays_;
};

// Arguments computed already, for a function run once per element of an
// array or given what lifting evaluated.
class ComputedArgs : public ArgList
{
public:
    ComputedArgs(Evaluator& ev, std::vector<Operand> ops, std::vector<bool> omitted)
        : ev_(ev), ops_(std::move(ops)), omitted_(std::move(omitted))
    {
    }
    std::size_t size() const override { return ops_.size(); }
    bool isOmitted(std::size_t i) const override { return i >= ops_.size() || omitted_[i]; }
    Operand operand(std::size_t i) override { return i < ops_.size() ? ops_[i] : Operand(Value()); }
    Value value(std::size_t i) override { return i < ops_.size() ? ev_.toScalar(ops_[i]) : Value(); }
    void set(std::size_t i, Value v) { ops_[i] = std::move(v); }

private:
    Evaluator& ev_;
    std::vector<Operand> ops_;
    std::vector<bool> omitted_;
};

bool isMultiCell(const Operand& op)
{
    if (const auto* m = std::get_if<Matrix>(&op))
        return m->rows * m->cols > 1;
    if (const auto* r = std::get_if<RangeAddress>(&op))
        return !r->isSingleCell();
    return false;
}

Matrix Evaluator::runArray(const Formula& f)
{
    arrayMode_ = true;
    const Operand result = eval(f, f.rootIndex());
    arrayMode_ = false;
    if (isMultiCell(result))
        return toMatrix(result);
    return Matrix{1, 1, {toScalar(result)}};
}

Matrix Evaluator::runSpilling(const Formula& f)
{
    Operand result = eval(f, f.rootIndex());
    if (auto* m = std::get_if<Matrix>(&result); m && m->rows * m->cols > 1)
        return std::move(*m);
    Value v = toScalar(result);
    return Matrix{1, 1, {v.isEmpty() ? Value::number(0) : std::move(v)}};
}

std::optional<RangeAddress> Evaluator::spillRange(const CellAddress& anchor)
{
    const BookStore& wb = engine_.workbook();
    if (anchor.sheet < 0 || anchor.sheet >= wb.sheetCount())
        return std::nullopt;
    const CellSlot s = wb.sheet(anchor.sheet).cells().get(anchor.row, anchor.col);
    if (s.kind != CellKind::Formula)
        return std::nullopt;
    const Value shown = engine_.ensureComputed(s.id);
    if (const SpillEntry* e = engine_.arrayBlock(s.id); e && !e->blocked)
        return e->range;
    if (shown.isError() && shown.asError() == Error::Spill)
        return std::nullopt;
    return RangeAddress::of(anchor);
}

Value Evaluator::run(const Formula& f)
{
    Value v = toScalar(eval(f, f.rootIndex()));
    return v.isEmpty() ? Value::number(0) : v;
}

Value Evaluator::cellValue(const CellAddress& at) { return engine_.cellValue(at); }

void Evaluator::forEachCell(const RangeAddress& range, const std::function<bool(int row, int col, const Value&)>& visit)
{
    const BookStore& wb = engine_.workbook();
    if (range.sheet < 0 || range.sheet >= wb.sheetCount())
        return;
    const std::vector<const SpillEntry*> blocks = engine_.spills().meeting(range);
    if (blocks.empty()) {
        // Stored numbers, the common case, need no second look-up.
        wb.sheet(range.sheet)
            .cells()
            .forEachByRow(range.row1, range.col1, range.row2, range.col2, [&](int row, int col, const CellSlot& s) {
                return visit(row, col,
                             s.kind == CellKind::Number ? Value::number(s.number)
                                                        : engine_.cellValue({range.sheet, row, col}));
            });
        return;
    }
    // Cells that arrays spilled into hold nothing in the store: their
    // places join the stored ones, row by row.
    std::vector<std::pair<int, int>> places;
    wb.sheet(range.sheet)
        .cells()
        .forEachByRow(range.row1, range.col1, range.row2, range.col2, [&](int row, int col, const CellSlot&) {
            places.emplace_back(row, col);
            return true;
        });
    for (const SpillEntry* e : blocks)
        for (int row = std::max(range.row1, e->range.row1); row <= std::min(range.row2, e->range.row2); ++row)
            for (int col = std::max(range.col1, e->range.col1); col <= std::min(range.col2, e->range.col2); ++col)
                places.emplace_back(row, col);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (const auto& [row, col] : places) {
        const Value v = engine_.cellValue({range.sheet, row, col});
        if (!v.isEmpty() && !visit(row, col, v))
            return;
    }
}

double Evaluator::now() { return engine_.now(); }
double Evaluator::random() { return engine_.random(); }

QString Evaluator::sheetName(int sheet) const
{
    const BookStore& wb = engine_.workbook();
    return sheet >= 0 && sheet < wb.sheetCount() ? wb.sheet(sheet).name() : QString();
}

Value Evaluator::toScalar(const Operand& op)
{
    if (const auto* v = std::get_if<Value>(&op))
        return *v;
    if (const auto* m = std::get_if<Matrix>(&op))
        return m->cells.empty() ? Value::error(Error::Value) : m->at(0, 0);
    const auto& r = std::get<RangeAddress>(op);
    if (r.isSingleCell())
        return cellValue({r.sheet, r.row1, r.col1});
    if (r.col1 == r.col2 && caller_.row >= r.row1 && caller_.row <= r.row2)
        return cellValue({r.sheet, caller_.row, r.col1});
    if (r.row1 == r.row2 && caller_.col >= r.col1 && caller_.col <= r.col2)
        return cellValue({r.sheet, r.row1, caller_.col});
    return Value::error(Error::Value);
}

Value Evaluator::evalValue(const Formula& f, std::size_t index)
{
    const Node& n = f.nodes[index];
    if (n.op == Op::Ref) {
        const CellAddress at = refCell(n, originRow_, originCol_);
        const bool onSheet = at.row >= 0 && at.row < kMaxRows && at.col >= 0 && at.col < kMaxCols;
        return onSheet ? cellValue(at) : Value::error(Error::Ref);
    }
    if (n.op == Op::Number)
        return Value::number(n.number);
    return toScalar(eval(f, index));
}

Operand Evaluator::eval(const Formula& f, std::size_t index)
{
    struct Depth
    {
        int& d;
        explicit Depth(int& depth) : d(++depth) {}
        ~Depth() { --d; }
    } depth(engine_.evalDepth());
    if (depth.d > kMaxEvalDepth)
        return Value::error(Error::Num);
    return evalNode(f, index);
}

Operand Evaluator::evalNode(const Formula& f, std::size_t index)
{
    const Node& n = f.nodes[index];
    if (hasFirstOperand(n.op))
        return chain(f, index);
    switch (n.op) {
    case Op::Number: return Value::number(n.number);
    case Op::String: return Value::text(f.strings[n.index]);
    case Op::Boolean: return Value::boolean(n.index != 0);
    case Op::ErrorLiteral: return Value::error(Error(n.index));
    case Op::Missing: return Value();
    case Op::Array: return f.arrays[n.index];
    case Op::Ref:
    case Op::Area: {
        const RangeAddress r = target(n);
        if (!isOnSheet(r))
            return Value::error(Error::Ref);
        return r;
    }
    case Op::BadRef: return Value::error(Error::Ref);
    case Op::Name: return name(f, index);
    case Op::Call: return call(f, index);
    default: return Value::error(Error::Name); // text kept unparsed
    }
}

// A chain of operators (see hasFirstOperand) in a loop: the operand at its
// foot first, then each link applied to what the links below gave.
Operand Evaluator::chain(const Formula& f, std::size_t index)
{
    QVarLengthArray<std::size_t, 16> links;
    std::size_t foot = index;
    for (; hasFirstOperand(f.nodes[foot].op); foot = f.firstOperand(foot))
        links.push_back(foot);
    // A cell read for an arithmetic operator, the common case, goes straight
    // to its value.
    const Op first = f.nodes[links.back()].op;
    Operand acc = isBinary(first) && first < Op::Range && isScalarLeaf(f.nodes[foot].op) ? Operand(evalValue(f, foot))
                                                                                         : eval(f, foot);
    for (qsizetype k = links.size(); k-- > 0;) {
        const std::size_t link = links[k];
        const Op op = f.nodes[link].op;
        if (op == Op::Paren)
            continue;
        if (op == Op::Range || op == Op::Intersect)
            acc = referenceOp(f, link, std::move(acc));
        else if (isBinary(op))
            acc = binary(f, link, acc);
        else
            acc = unary(op, std::move(acc));
    }
    return acc;
}

RangeAddress Evaluator::target(const Node& n) const { return resolveRef(n, originRow_, originCol_).range; }

Matrix Evaluator::toMatrix(const Operand& op)
{
    if (const auto* m = std::get_if<Matrix>(&op))
        return *m;
    Matrix out;
    if (const auto* v = std::get_if<Value>(&op)) {
        out.rows = out.cols = 1;
        out.cells.push_back(*v);
        return out;
    }
    const auto& r = std::get<RangeAddress>(op);
    const long cells = long(r.rows()) * long(r.cols());
    if (cells > kMaxArrayCells || !engine_.chargeArray(cells)) {
        out.rows = out.cols = 1;
        out.cells.push_back(Value::error(Error::Num));
        return out;
    }
    out.rows = r.rows();
    out.cols = r.cols();
    out.cells.resize(std::size_t(out.rows) * out.cols);
    forEachCell(r, [&](int row, int col, const Value& v) {
        out.at(row - r.row1, col - r.col1) = v;
        return true;
    });
    return out;
}

Operand Evaluator::binary(const Formula& f, std::size_t index, const Operand& a)
{
    const std::size_t right = index - 1;
    const Op op = f.nodes[index].op;
    const bool aArray = std::holds_alternative<Matrix>(a) || (arrayMode_ && isMultiCell(a));
    if (!aArray && isScalarLeaf(f.nodes[right].op)) {
        const Value x = toScalar(a);
        return applyBinary(op, x, evalValue(f, right));
    }
    Operand b = eval(f, right);
    const bool bArray = std::holds_alternative<Matrix>(b) || (arrayMode_ && isMultiCell(b));
    if (!aArray && !bArray)
        return applyBinary(op, toScalar(a), toScalar(b));
    return elementwise(op, a, b);
}

// Kept out of binary(), which sits on the stack once for every level of
// nesting: this frame, with its three arrays, only while it runs.
Operand Evaluator::elementwise(Op op, const Operand& a, const Operand& b)
{
    // A side with one row or column is repeated, and places beyond both
    // sides' size are #N/A, as in Excel. An array side is read where it
    // lies; only references and single values are laid out.
    Matrix ownX, ownY;
    const auto* mx = std::get_if<Matrix>(&a);
    const auto* my = std::get_if<Matrix>(&b);
    if (!mx)
        ownX = toMatrix(a);
    if (!my)
        ownY = toMatrix(b);
    const Matrix& x = mx ? *mx : ownX;
    const Matrix& y = my ? *my : ownY;
    Matrix out;
    out.rows = std::max(x.rows, y.rows);
    out.cols = std::max(x.cols, y.cols);
    if (long(out.rows) * long(out.cols) > kMaxArrayCells || !engine_.chargeArray(long(out.rows) * out.cols))
        return Value::error(Error::Num);
    out.cells.reserve(std::size_t(out.rows) * out.cols);
    auto pick = [](const Matrix& m, int r, int c) -> const Value* {
        const int rr = m.rows == 1 ? 0 : r, cc = m.cols == 1 ? 0 : c;
        return rr < m.rows && cc < m.cols ? &m.at(rr, cc) : nullptr;
    };
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c) {
            const Value* p = pick(x, r, c);
            const Value* q = pick(y, r, c);
            out.cells.push_back(p && q ? applyBinary(op, *p, *q) : Value::error(Error::NA));
        }
    return out;
}

Operand Evaluator::unary(Op op, Operand a)
{
    auto one = [op](const Value& v) -> Value {
        if (op == Op::UnaryPlus)
            return v;
        const Value x = toNumber(v);
        if (x.isError())
            return x;
        return op == Op::Negate ? Value::number(-x.asNumber()) : Value::number(x.asNumber() / 100);
    };
    if (op == Op::UnaryPlus)
        return a;
    if (arrayMode_ && std::holds_alternative<RangeAddress>(a) && isMultiCell(a))
        a = toMatrix(a);
    if (auto* m = std::get_if<Matrix>(&a)) {
        for (Value& v : m->cells)
            v = one(v);
        return a;
    }
    return one(toScalar(a));
}

Operand Evaluator::referenceOp(const Formula& f, std::size_t index, Operand a)
{
    const Operand b = eval(f, index - 1);
    for (const Operand* o : {static_cast<const Operand*>(&a), &b})
        if (const auto* v = std::get_if<Value>(o); v && v->isError())
            return *v;
    const auto* x = std::get_if<RangeAddress>(&a);
    const auto* y = std::get_if<RangeAddress>(&b);
    if (!x || !y || x->sheet != y->sheet)
        return Value::error(Error::Value);
    if (f.nodes[index].op == Op::Range)
        return RangeAddress{x->sheet, std::min(x->row1, y->row1), std::min(x->col1, y->col1),
                            std::max(x->row2, y->row2), std::max(x->col2, y->col2)};
    const RangeAddress r{x->sheet, std::max(x->row1, y->row1), std::max(x->col1, y->col1), std::min(x->row2, y->row2),
                         std::min(x->col2, y->col2)};
    if (r.row1 > r.row2 || r.col1 > r.col2)
        return Value::error(Error::Null);
    return r;
}

Operand Evaluator::call(const Formula& f, std::size_t index)
{
    const Node& n = f.nodes[index];
    if (!n.function)
        return Value::error(Error::Name);
    // Arguments sit before the call, last one first when walking back.
    std::size_t stackChildren[16];
    std::vector<std::size_t> heapChildren;
    std::size_t* children = stackChildren;
    if (n.argc > 16) {
        heapChildren.resize(n.argc);
        children = heapChildren.data();
    }
    std::size_t at = index;
    for (int i = n.argc - 1; i >= 0; --i) {
        children[i] = at - 1;
        at = at - f.nodes[at - 1].size;
    }
    if (n.function->flags & BindsNames)
        return let(f, children, n.argc);
    if (arrayMode_ && (n.function->flags & Lifts))
        return lifted(*n.function, f, children, n.argc);
    CallArgs args(*this, f, children, n.argc, (n.function->flags & ArrayArgs) != 0);
    try {
        return n.function->impl(args, *this);
    } catch (const std::exception&) {
        return Value::error(Error::Value);
    }
}

Operand Evaluator::lifted(const FunctionDescriptor& fn, const Formula& f, const std::size_t* children,
                          std::size_t count)
{
    std::vector<Operand> ops;
    std::vector<bool> omitted;
    ops.reserve(count);
    int rows = 1, cols = 1;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        omitted.push_back(f.nodes[children[i]].op == Op::Missing);
        ops.push_back(eval(f, children[i]));
        if (isMultiCell(ops.back())) {
            any = true;
            ops.back() = toMatrix(ops.back());
            const Matrix& m = std::get<Matrix>(ops.back());
            rows = std::max(rows, m.rows);
            cols = std::max(cols, m.cols);
        }
    }
    auto invoke = [&](ComputedArgs& args) -> Operand {
        try {
            return fn.impl(args, *this);
        } catch (const std::exception&) {
            return Value::error(Error::Value);
        }
    };
    if (!any) {
        ComputedArgs args(*this, std::move(ops), std::move(omitted));
        return invoke(args);
    }
    if (long(rows) * cols > kMaxArrayCells || !engine_.chargeArray(long(rows) * cols))
        return Value::error(Error::Num);
    Matrix out;
    out.rows = rows;
    out.cols = cols;
    out.cells.reserve(std::size_t(rows) * cols);
    ComputedArgs args(*this, ops, omitted);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            bool outside = false;
            for (std::size_t i = 0; i < count; ++i) {
                const auto* m = std::get_if<Matrix>(&ops[i]);
                if (!m || m->rows * m->cols <= 1)
                    continue;
                const int rr = m->rows == 1 ? 0 : r, cc = m->cols == 1 ? 0 : c;
                outside = outside || rr >= m->rows || cc >= m->cols;
                args.set(i, outside ? Value() : m->at(rr, cc));
            }
            out.cells.push_back(outside ? Value::error(Error::NA) : toScalar(invoke(args)));
        }
    return out;
}

Operand Evaluator::let(const Formula& f, const std::size_t* children, std::size_t count)
{
    // The parser gives LET names and values in pairs and a result; a
    // formula built otherwise has nothing to compute.
    if (count % 2 == 0)
        return Value::error(Error::Value);
    struct Scope
    {
        std::vector<Binding>& b;
        std::size_t mark;
        ~Scope() { b.resize(mark); }
    } scope{bindings_, bindings_.size()};
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        Operand value = eval(f, children[i + 1]);
        bindings_.push_back({&f.strings[f.nodes[children[i]].index], std::move(value)});
    }
    return eval(f, children[count - 1]);
}

Operand Evaluator::name(const Formula& f, std::size_t index)
{
    const Node& n = f.nodes[index];
    if (!(n.flags & SheetGiven))
        for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b)
            if (b->name->compare(f.strings[n.index], Qt::CaseInsensitive) == 0)
                return b->value;
    const FormulaPtr code = engine_.nameCode(f.strings[n.index], nameSheet(n, caller_.sheet));
    if (!code)
        return Value::error(Error::Name);
    // A name defined through itself never resolves.
    if (nameDepth_ >= 32)
        return Value::error(kCircularError);
    ++nameDepth_;
    const int row = originRow_, col = originCol_;
    originRow_ = originCol_ = 0;
    // A defined name's code does not see the names LET bound around it.
    std::vector<Binding> outer;
    outer.swap(bindings_);
    Operand result = eval(*code, code->rootIndex());
    bindings_.swap(outer);
    originRow_ = row;
    originCol_ = col;
    --nameDepth_;
    return result;
}

} // namespace sheet
