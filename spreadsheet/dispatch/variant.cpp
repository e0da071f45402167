// Conversions between the dispatch value kinds.
#include "dispatch/variant.h"

#include <cmath>
#include <limits>

namespace sheet::dispatch {

QString varTypeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Bool: return QStringLiteral("WordBool");
    case VarType::Int16: return QStringLiteral("Smallint");
    case VarType::Int32: return QStringLiteral("Integer");
    case VarType::Float: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::String: return QStringLiteral("WideString");
    case VarType::Color: return QStringLiteral("Colour");
    case VarType::Handle: return QStringLiteral("Handle");
    }
    return QStringLiteral("?");
}

Variant Variant::zeroOf(VarType t)
{
    switch (t) {
    case VarType::Empty: return {};
    case VarType::Bool: return wordBool(false);
    case VarType::Int16: return int16(0);
    case VarType::Int32: return int32(0);
    case VarType::Float: return float32(0);
    case VarType::Double: return real(0);
    case VarType::String: return string({});
    case VarType::Color: return color({});
    case VarType::Handle: return handle(0);
    }
    return {};
}

std::optional<std::int64_t> Variant::integral() const
{
    switch (type()) {
    case VarType::Bool: return std::get<1>(v_).raw;
    case VarType::Int16: return std::get<2>(v_);
    case VarType::Int32: return std::get<3>(v_);
    default: return std::nullopt;
    }
}

std::optional<bool> Variant::toBool() const
{
    if (auto i = integral())
        return *i != 0;
    return std::nullopt;
}

std::optional<std::int16_t> Variant::toInt16() const
{
    auto i = integral();
    if (!i || *i < std::numeric_limits<std::int16_t>::min() || *i > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return std::int16_t(*i);
}

std::optional<std::int32_t> Variant::toInt32() const
{
    if (auto i = integral())
        return std::int32_t(*i);
    return std::nullopt;
}

std::optional<double> Variant::toDouble() const
{
    if (auto i = integral(); i && type() != VarType::Bool)
        return double(*i);
    if (type() == VarType::Float)
        return double(std::get<4>(v_));
    if (type() == VarType::Double)
        return std::get<5>(v_);
    return std::nullopt;
}

std::optional<float> Variant::toFloat() const
{
    auto d = toDouble();
    if (!d || (std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*d);
}

std::optional<QString> Variant::toString() const
{
    if (type() == VarType::String)
        return std::get<6>(v_);
    return std::nullopt;
}

std::optional<Color> Variant::toColor() const
{
    if (type() == VarType::Color)
        return std::get<7>(v_);
    if (type() == VarType::Int32 && std::get<3>(v_) >= 0)
        return Color{std::uint32_t(std::get<3>(v_))};
    return std::nullopt;
}

std::optional<std::uintptr_t> Variant::toHandle() const
{
    if (type() == VarType::Handle)
        return std::get<8>(v_).value;
    if (type() == VarType::Int32 && std::get<3>(v_) >= 0)
        return std::uintptr_t(std::get<3>(v_));
    return std::nullopt;
}

std::optional<std::int16_t> Variant::rawBoolValue() const
{
    if (type() == VarType::Bool)
        return std::get<1>(v_).raw;
    return std::nullopt;
}

std::optional<Variant> Variant::convertedTo(VarType t) const
{
    auto wrap = [](auto opt, auto make) -> std::optional<Variant> {
        if (!opt)
            return std::nullopt;
        return make(*opt);
    };
    switch (t) {
    case VarType::Empty: return *this;
    case VarType::Bool: return wrap(toBool(), &Variant::wordBool);
    case VarType::Int16: return wrap(toInt16(), &Variant::int16);
    case VarType::Int32: return wrap(toInt32(), &Variant::int32);
    case VarType::Float: return wrap(toFloat(), &Variant::float32);
    case VarType::Double: return wrap(toDouble(), &Variant::real);
    case VarType::String: return wrap(toString(), &Variant::string);
    case VarType::Color: return wrap(toColor(), &Variant::color);
    case VarType::Handle: return wrap(toHandle(), &Variant::handle);
    }
    return std::nullopt;
}

QString Variant::debugText() const
{
    QString name = varTypeName(type());
    switch (type()) {
    case VarType::Empty: return name;
    case VarType::Bool: return name + QLatin1Char(' ') + QString::number(std::get<1>(v_).raw);
    case VarType::Int16:
    case VarType::Int32: return name + QLatin1Char(' ') + QString::number(*integral());
    case VarType::Float: return name + QLatin1Char(' ') + QString::number(std::get<4>(v_));
    case VarType::Double: return name + QLatin1Char(' ') + QString::number(std::get<5>(v_), 'g', 17);
    case VarType::String: return name + QStringLiteral(" \"") + std::get<6>(v_) + QLatin1Char('"');
    case VarType::Color: return name + QStringLiteral(" 0x") + QString::number(std::get<7>(v_).value, 16);
    case VarType::Handle: return name + QLatin1Char(' ') + QString::number(quint64(std::get<8>(v_).value));
    }
    return name;
}

} // namespace sheet::dispatch
