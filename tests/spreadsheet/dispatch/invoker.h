// Test helper: late-bound calls on a component without the typed binding,
// as a host that knows only DISPIDs makes them.
#pragma once

#include "dispatch/component.h"
#include "dispatch/dispatch_error.h"

#include <vector>

namespace sheet::dispatch::testing {

struct Invoker
{
    Component& c;

    Variant get(DispId id, std::vector<Arg> args = {}) { return c.invoke(id, InvokeKind::PropertyGet, args); }
    void put(DispId id, Variant v, std::vector<Arg> index = {})
    {
        index.push_back(Arg::in(std::move(v)));
        c.invoke(id, InvokeKind::PropertyPut, index);
    }
    Variant call(DispId id, std::vector<Arg>& args) { return c.invoke(id, InvokeKind::Method, args); }
    Variant call(DispId id, std::vector<Arg>&& args = {}) { return c.invoke(id, InvokeKind::Method, args); }

    void setFormula(int row, int col, const QString& text)
    {
        call(id::SetActiveCell, {Arg::in(Variant::int32(row)), Arg::in(Variant::int32(col))});
        put(id::Formula, Variant::string(text));
    }
    QString formula(int row, int col)
    {
        call(id::SetActiveCell, {Arg::in(Variant::int32(row)), Arg::in(Variant::int32(col))});
        return *get(id::Formula).toString();
    }
};

// The code of the error a call throws, or nothing when it succeeds.
template <typename F>
std::optional<ErrorCode> errorOf(F&& f, QString* text = nullptr)
{
    try {
        f();
    } catch (const DispatchError& e) {
        if (text)
            *text = e.text();
        return e.code();
    }
    return std::nullopt;
}

} // namespace sheet::dispatch::testing
