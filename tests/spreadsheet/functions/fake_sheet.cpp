// The in-memory workbook and call helper of the function tests.
#include "fake_sheet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sheet::testing {

CellAddress cellAt(const char* a1, int sheet)
{
    int i = 0;
    while (std::isalpha(static_cast<unsigned char>(a1[i])))
        ++i;
    const auto col = parseColumnName(QString::fromLatin1(a1, i));
    EXPECT_TRUE(col.has_value()) << a1;
    return {sheet, std::atoi(a1 + i) - 1, col.value_or(0)};
}

RangeAddress rangeAt(const char* a1, int sheet)
{
    const char* colon = std::strchr(a1, ':');
    if (!colon)
        return RangeAddress::of(cellAt(a1, sheet));
    const std::string first(a1, colon);
    if (!std::isdigit(static_cast<unsigned char>(first.back()))) {
        // Whole columns, as in A:C.
        const auto c1 = parseColumnName(QString::fromStdString(first));
        const auto c2 = parseColumnName(QString::fromLatin1(colon + 1));
        EXPECT_TRUE(c1 && c2) << a1;
        return RangeAddress::normalised(sheet, 0, c1.value_or(0), kMaxRows - 1, c2.value_or(0));
    }
    const CellAddress a = cellAt(first.c_str(), sheet), b = cellAt(colon + 1, sheet);
    return RangeAddress::normalised(sheet, a.row, a.col, b.row, b.col);
}

void FakeSheet::set(const char* a1, Value v, int sheet)
{
    const CellAddress at = cellAt(a1, sheet);
    cells_[{at.sheet, at.row, at.col}] = std::move(v);
}

void FakeSheet::setColumn(const char* topA1, std::initializer_list<Value> values)
{
    CellAddress at = cellAt(topA1);
    for (const Value& v : values) {
        if (!v.isEmpty())
            cells_[{at.sheet, at.row, at.col}] = v;
        ++at.row;
    }
}

Value FakeSheet::cellValue(const CellAddress& at)
{
    ++probes;
    auto it = cells_.find({at.sheet, at.row, at.col});
    return it == cells_.end() ? Value() : it->second;
}

void FakeSheet::forEachCell(const RangeAddress& range, const std::function<bool(int, int, const Value&)>& visit)
{
    // Row by row, as the real store does.
    std::vector<std::pair<std::pair<int, int>, const Value*>> inRange;
    for (const auto& [key, v] : cells_) {
        const auto& [s, r, c] = key;
        if (range.contains({s, r, c}))
            inRange.push_back({{r, c}, &v});
    }
    for (const auto& [pos, v] : inRange) {
        ++visited;
        if (!visit(pos.first, pos.second, *v))
            return;
    }
}

Matrix array(int rows, int cols, std::initializer_list<Value> values)
{
    Matrix m{rows, cols, std::vector<Value>(values)};
    EXPECT_EQ(m.cells.size(), std::size_t(rows * cols));
    return m;
}

namespace {

class FakeArgs : public ArgList
{
public:
    FakeArgs(FakeSheet& sheet, std::vector<Arg> args) : sheet_(sheet), args_(std::move(args)) {}
    std::size_t size() const override { return args_.size(); }
    bool isOmitted(std::size_t i) const override { return args_.at(i).isOmitted; }
    Operand operand(std::size_t i) override { return args_.at(i).op; }
    Value value(std::size_t i) override
    {
        const Operand& op = args_.at(i).op;
        if (const auto* v = std::get_if<Value>(&op))
            return *v;
        if (const auto* m = std::get_if<Matrix>(&op))
            return m->cells.empty() ? Value::error(Error::Value) : m->cells.front();
        const RangeAddress r = std::get<RangeAddress>(op);
        const CellAddress c = sheet_.caller();
        if (r.isSingleCell())
            return sheet_.cellValue({r.sheet, r.row1, r.col1});
        if (r.cols() == 1 && c.row >= r.row1 && c.row <= r.row2)
            return sheet_.cellValue({r.sheet, c.row, r.col1});
        if (r.rows() == 1 && c.col >= r.col1 && c.col <= r.col2)
            return sheet_.cellValue({r.sheet, r.row1, c.col});
        return Value::error(Error::Value);
    }

private:
    FakeSheet& sheet_;
    std::vector<Arg> args_;
};

} // namespace

Operand callOperand(FakeSheet& sheet, const char* name, std::vector<Arg> args)
{
    const FunctionDescriptor* d = findFunction(QString::fromLatin1(name));
    if (!d) {
        ADD_FAILURE() << "no function " << name;
        return Value::error(Error::Name);
    }
    EXPECT_GE(int(args.size()), d->minArgs) << name;
    EXPECT_LE(int(args.size()), d->maxArgs) << name;
    FakeArgs list(sheet, std::move(args));
    return d->impl(list, sheet);
}

Value call(FakeSheet& sheet, const char* name, std::vector<Arg> args)
{
    const Operand r = callOperand(sheet, name, std::move(args));
    if (const auto* v = std::get_if<Value>(&r))
        return *v;
    if (const auto* range = std::get_if<RangeAddress>(&r)) {
        if (range->isSingleCell())
            return sheet.cellValue({range->sheet, range->row1, range->col1});
        return Value::error(Error::Value);
    }
    const Matrix& m = std::get<Matrix>(r);
    return m.cells.empty() ? Value::error(Error::Value) : m.cells.front();
}

std::string describe(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Empty: return "empty";
    case Value::Type::Number: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v.asNumber());
        return buf;
    }
    case Value::Type::Text: return "\"" + v.asText().toStdString() + "\"";
    case Value::Type::Boolean: return v.asBoolean() ? "TRUE" : "FALSE";
    case Value::Type::Error: return errorText(v.asError()).toStdString();
    }
    return "?";
}

::testing::AssertionResult sameValue(const Value& expected, const Value& actual)
{
    bool same = expected == actual;
    if (!same && expected.isNumber() && actual.isNumber()) {
        const double e = expected.asNumber(), a = actual.asNumber();
        same = std::abs(e - a) <= 1e-9 * std::max(1.0, std::abs(e));
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << describe(expected) << ", got " << describe(actual);
}

void runCases(FakeSheet& sheet, const std::vector<Case>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_TRUE(sameValue(c.expected, call(sheet, c.name, c.args))) << c.name << " (case " << i << ")";
    }
}

} // namespace sheet::testing
