// The arguments of one dispatch call and the checks every call goes through
// before it reaches a member: the right number of arguments, kinds that can
// stand for the declared ones, and by-reference places where the member
// fills something in. CallArgs then reads the checked arguments as the
// declared kinds and fills the places in the caller's own kinds.
#pragma once

#include "dispatch/dispids.h"
#include "dispatch/variant.h"

#include <cstddef>
#include <span>

namespace sheet::dispatch {

struct Arg
{
    Variant value;
    bool byRef = false;

    static Arg in(Variant v) { return {std::move(v), false}; }
    static Arg ref(Variant v) { return {std::move(v), true}; }
    friend bool operator==(const Arg&, const Arg&) = default;
};

enum class KindMatch
{
    Convertible, // what the control accepts: any value that converts
    Exact,       // what a recording stand-in demands of a typed binding
};

// Throws DispatchError (WrongKind, BadArgCount, TypeMismatch, NotByRef).
void checkCall(const Member& m, InvokeKind kind, std::span<const Arg> args, KindMatch match = KindMatch::Convertible);

class CallArgs
{
public:
    // args must have passed checkCall for m and kind.
    CallArgs(const Member& m, InvokeKind kind, std::span<Arg> args) : member_(m), kind_(kind), args_(args) {}

    std::size_t size() const { return args_.size(); }
    bool boolean(std::size_t i) const;
    std::int16_t int16(std::size_t i) const;
    std::int32_t int32(std::size_t i) const;
    double real(std::size_t i) const;
    QString string(std::size_t i) const;
    Color color(std::size_t i) const;
    std::uintptr_t handle(std::size_t i) const;

    // Stores v into the by-reference place i, keeping the kind the caller
    // gave the place (an empty place takes v as it is).
    void fill(std::size_t i, const Variant& v);

    const Member& member() const { return member_; }
    InvokeKind kind() const { return kind_; }

private:
    Variant readable(std::size_t i, VarType declared) const;
    [[noreturn]] void mismatch(std::size_t i, VarType wanted) const;
    const Member& member_;
    InvokeKind kind_;
    std::span<Arg> args_;
};

} // namespace sheet::dispatch
