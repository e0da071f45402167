// The values that cross the control's dispatch surface: 16-bit booleans
// (-1 true, 0 false), 16-bit and 32-bit integers, single and double floats,
// wide strings, colours and window or device handles. Reads follow the
// caller-friendly rules a late-bound interface needs: any non-zero integer
// counts as a true boolean, integers widen, and a narrowing that would lose
// the value is refused rather than wrapped.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace sheet::dispatch {

enum class VarType : std::uint8_t
{
    Empty,
    Bool,
    Int16,
    Int32,
    Float,
    Double,
    String,
    Color,
    Handle
};

// "WordBool", "Smallint", ... as an error message names the kinds.
QString varTypeName(VarType t);

// A colour as the control exchanges it: 0x00BBGGRR.
struct Color
{
    std::uint32_t value = 0;
    static Color rgb(int r, int g, int b)
    {
        return {std::uint32_t(r & 0xff) | std::uint32_t(g & 0xff) << 8 | std::uint32_t(b & 0xff) << 16};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

class Variant
{
public:
    Variant() = default;
    // -1 for true, 0 for false, as the control writes booleans.
    static Variant wordBool(bool b) { return Variant(Bool{std::int16_t(b ? -1 : 0)}); }
    // A boolean with any 16-bit value, as some callers pass them.
    static Variant rawBool(std::int16_t raw) { return Variant(Bool{raw}); }
    static Variant int16(std::int16_t v) { return Variant(Data(std::in_place_index<2>, v)); }
    static Variant int32(std::int32_t v) { return Variant(Data(std::in_place_index<3>, v)); }
    static Variant float32(float v) { return Variant(Data(std::in_place_index<4>, v)); }
    static Variant real(double v) { return Variant(Data(std::in_place_index<5>, v)); }
    static Variant string(QString v) { return Variant(Data(std::in_place_index<6>, std::move(v))); }
    static Variant color(Color v) { return Variant(Data(std::in_place_index<7>, v)); }
    static Variant handle(std::uintptr_t v) { return Variant(Data(std::in_place_index<8>, Handle{v})); }
    // The zero value of a kind: false, 0, 0.0, "", black, a null handle.
    static Variant zeroOf(VarType t);

    VarType type() const { return static_cast<VarType>(v_.index()); }
    bool isEmpty() const { return type() == VarType::Empty; }

    // Conversions for reading an argument of a given kind; nothing when the
    // value cannot stand for that kind.
    std::optional<bool> toBool() const;
    std::optional<std::int16_t> toInt16() const;
    std::optional<std::int32_t> toInt32() const;
    std::optional<float> toFloat() const;
    std::optional<double> toDouble() const;
    std::optional<QString> toString() const;
    std::optional<Color> toColor() const;
    std::optional<std::uintptr_t> toHandle() const;

    // The same value as another kind, for filling a by-reference place whose
    // kind the caller chose; nothing when it does not fit.
    std::optional<Variant> convertedTo(VarType t) const;

    // The raw 16-bit value of a boolean, so that tests can see -1 and 0.
    std::optional<std::int16_t> rawBoolValue() const;

    // For messages and test output: "Int32 42", "String \"x\"".
    QString debugText() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    struct Bool
    {
        std::int16_t raw = 0;
        friend bool operator==(const Bool&, const Bool&) = default;
    };
    struct Handle
    {
        std::uintptr_t value = 0;
        friend bool operator==(const Handle&, const Handle&) = default;
    };
    using Data = std::variant<std::monostate, Bool, std::int16_t, std::int32_t, float, double, QString, Color, Handle>;
    explicit Variant(Data d) : v_(std::move(d)) {}
    explicit Variant(Bool b) : v_(b) {}
    std::optional<std::int64_t> integral() const;
    Data v_;
};

} // namespace sheet::dispatch
