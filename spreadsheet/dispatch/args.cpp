// Argument checks and typed access for dispatch calls.
#include "dispatch/args.h"

#include "dispatch/dispatch_error.h"

namespace sheet::dispatch {
namespace {

QString argLabel(const Member& m, InvokeKind kind, std::size_t i, std::size_t count)
{
    if (kind == InvokeKind::PropertyPut && i + 1 == count)
        return QStringLiteral("the value put into %1").arg(m.displayName());
    return QStringLiteral("argument %1 of %2").arg(i + 1).arg(m.displayName());
}

} // namespace

void checkCall(const Member& m, InvokeKind kind, std::span<const Arg> args, KindMatch match)
{
    checkKind(m, kind);
    const bool put = kind == InvokeKind::PropertyPut;
    const std::size_t expected = m.params.size() + (put ? 1 : 0);
    if (args.size() != expected) {
        throw DispatchError(ErrorCode::BadArgCount, QStringLiteral("%1 takes %2 argument(s) for a %3, not %4")
                                                        .arg(m.displayName())
                                                        .arg(expected)
                                                        .arg(invokeKindName(kind))
                                                        .arg(args.size()));
    }
    for (std::size_t i = 0; i < expected; ++i) {
        const Param p = i < m.params.size() ? m.params[i] : Param{m.type, false};
        const Arg& a = args[i];
        if (p.byRef && !a.byRef) {
            throw DispatchError(
                ErrorCode::NotByRef,
                QStringLiteral("%1 must be passed by reference").arg(argLabel(m, kind, i, args.size())));
        }
        const bool emptyPlace = p.byRef && a.value.isEmpty();
        const bool fits =
            a.value.type() == p.type
            || (match == KindMatch::Convertible && (emptyPlace || a.value.convertedTo(p.type).has_value()));
        if (!fits) {
            throw DispatchError(ErrorCode::TypeMismatch,
                                QStringLiteral("Type mismatch: %1 must be %2, not %3")
                                    .arg(argLabel(m, kind, i, args.size()), varTypeName(p.type), a.value.debugText()));
        }
    }
}

Variant CallArgs::readable(std::size_t i, VarType declared) const
{
    const Arg& a = args_[i];
    // An empty place reads as the zero of its declared kind.
    return a.byRef && a.value.isEmpty() ? Variant::zeroOf(declared) : a.value;
}

void CallArgs::mismatch(std::size_t i, VarType wanted) const
{
    throw DispatchError(ErrorCode::TypeMismatch, QStringLiteral("Type mismatch: %1 must be %2, not %3")
                                                     .arg(argLabel(member_, kind_, i, args_.size()),
                                                          varTypeName(wanted), args_[i].value.debugText()));
}

bool CallArgs::boolean(std::size_t i) const
{
    if (auto v = readable(i, VarType::Bool).toBool())
        return *v;
    mismatch(i, VarType::Bool);
}

std::int16_t CallArgs::int16(std::size_t i) const
{
    if (auto v = readable(i, VarType::Int16).toInt16())
        return *v;
    mismatch(i, VarType::Int16);
}

std::int32_t CallArgs::int32(std::size_t i) const
{
    if (auto v = readable(i, VarType::Int32).toInt32())
        return *v;
    mismatch(i, VarType::Int32);
}

double CallArgs::real(std::size_t i) const
{
    if (auto v = readable(i, VarType::Double).toDouble())
        return *v;
    mismatch(i, VarType::Double);
}

QString CallArgs::string(std::size_t i) const
{
    if (auto v = readable(i, VarType::String).toString())
        return *v;
    mismatch(i, VarType::String);
}

Color CallArgs::color(std::size_t i) const
{
    if (auto v = readable(i, VarType::Color).toColor())
        return *v;
    mismatch(i, VarType::Color);
}

std::uintptr_t CallArgs::handle(std::size_t i) const
{
    if (auto v = readable(i, VarType::Handle).toHandle())
        return *v;
    mismatch(i, VarType::Handle);
}

void CallArgs::fill(std::size_t i, const Variant& v)
{
    Arg& place = args_[i];
    if (!place.byRef)
        return;
    if (place.value.isEmpty()) {
        place.value = v;
        return;
    }
    auto converted = v.convertedTo(place.value.type());
    if (!converted) {
        throw DispatchError(
            ErrorCode::TypeMismatch,
            QStringLiteral("%1 cannot hold %2").arg(argLabel(member_, kind_, i, args_.size()), v.debugText()));
    }
    place.value = *converted;
}

} // namespace sheet::dispatch
