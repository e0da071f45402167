// The values that cells hold and formulas compute, and Excel's implicit
// conversions between them. Cell storage keeps its own compact form; this is
// the form in which values travel through the evaluator and the functions.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace sheet {

// Circular is what a formula on a dependency cycle gives: no file format
// has a value for it, so it is ours alone and nothing reads it back.
enum class Error : std::uint8_t
{
    Null = 1,
    Div0,
    Value,
    Ref,
    Name,
    Num,
    NA,
    Circular,
    Spill // an array result that cannot fill its cells
};
inline constexpr Error kLastError = Error::Spill;

// "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", and
// "#CYCLE!" for Circular, "#SPILL!" for Spill.
QString errorText(Error e);
// The inverse of errorText, case-insensitive, for the errors that can be
// typed and that files hold (not Circular).
std::optional<Error> parseError(QStringView text);
// The error as formats that know only the seven standard ones store it:
// Circular becomes #VALUE!, as other spreadsheets write a cycle.
Error portableError(Error e);

class Value
{
public:
    enum class Type : std::uint8_t
    {
        Empty,
        Number,
        Text,
        Boolean,
        Error
    };

    Value() = default;
    static Value number(double d) { return Value(Data(std::in_place_index<1>, d)); }
    static Value text(QString s) { return Value(Data(std::in_place_index<2>, std::move(s))); }
    static Value boolean(bool b) { return Value(Data(std::in_place_index<3>, b)); }
    static Value error(sheet::Error e) { return Value(Data(std::in_place_index<4>, e)); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isError() const { return type() == Type::Error; }

    // Only valid for the matching type.
    double asNumber() const { return std::get<1>(v_); }
    const QString& asText() const { return std::get<2>(v_); }
    bool asBoolean() const { return std::get<3>(v_); }
    sheet::Error asError() const { return std::get<4>(v_); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    using Data = std::variant<std::monostate, double, QString, bool, sheet::Error>;
    explicit Value(Data d) : v_(std::move(d)) {}
    Data v_;
};

// A rectangular block of values: array constants such as {1,2;3,4} and the
// results of functions that return arrays. Row-major.
struct Matrix
{
    int rows = 0;
    int cols = 0;
    std::vector<Value> cells;

    const Value& at(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
    Value& at(int r, int c) { return cells[static_cast<size_t>(r) * cols + c]; }
};

// Text as a user would type a number into a formula string, read by the
// model's reader of typed numbers: blanks around it, a sign, a currency
// symbol, thousands separators, a decimal point, an exponent, a trailing %,
// a fraction "1 1/2", and dates and times such as "2024-03-01" or "13:45".
// Nothing when it is not a number.
// dateOrTime, when given, tells whether the number was read as a date or a
// time of day ("12/24/2026", "13:45") rather than as a plain number.
std::optional<double> textToNumber(QStringView text, bool* dateOrTime = nullptr);

// Excel's implicit conversions. Errors pass through unchanged; a value that
// cannot be converted becomes #VALUE!.
Value toNumber(const Value& v); // empty 0, TRUE 1, FALSE 0, text parsed
// The longest text a cell holds, as in the other spreadsheets: a formula
// whose text result would be longer gives #VALUE!, which every operation
// that builds text checks before it builds it, so that formulas feeding
// each other cannot grow texts without bound; readers cut longer texts.
inline constexpr qsizetype kMaxTextLength = 32767;

Value toText(const Value& v);    // empty "", numbers in General form, TRUE/FALSE
Value toBoolean(const Value& v); // empty FALSE, numbers non-zero, "TRUE"/"FALSE"

// A number as the General format shows it in a formula result turned to text:
// at most 15 significant digits, no trailing zeros, exponent form (1E+20,
// 1E-10) only where the plain form would be too long.
QString formatGeneral(double d);
// The same text into out, which must hold kGeneralTextMax characters;
// returns its length. For writers that put millions of numbers out.
inline constexpr int kGeneralTextMax = 32;
int formatGeneralTo(double d, char* out);

// Excel's ordering for comparisons and sorting: numbers < texts < booleans,
// texts in the order of compareTexts (the locale's collation, ignoring
// case); an empty value counts as 0, "" or FALSE as the other side needs. Returns <0, 0 or >0. Errors are not ordered:
// callers pass them on before comparing.
int compareValues(const Value& a, const Value& b);
// compareValues(a, b) == 0, quicker for texts (no collation is needed to
// tell equal texts): for =, <>, exact lookups and criteria.
bool equalValues(const Value& a, const Value& b);

} // namespace sheet
