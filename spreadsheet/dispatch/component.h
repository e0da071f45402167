// A component as its host sees it: one late-bound entry point, invoke, for
// property gets, puts and method calls, and one event sink to which the
// component raises its events by DISPID. Hosts know nothing else of it.
#pragma once

#include "dispatch/args.h"
#include "dispatch/dispids.h"
#include "dispatch/variant.h"

#include <span>

class QObject;

namespace sheet::dispatch {

class EventSink
{
public:
    virtual ~EventSink() = default;
    virtual void fire(DispId event) = 0;
};

class Component
{
public:
    virtual ~Component() = default;
    // Fails with DispatchError. By-reference arguments may be filled in.
    virtual Variant invoke(DispId id, InvokeKind kind, std::span<Arg> args) = 0;
    // The one sink events go to; nullptr detaches it.
    virtual void setEventSink(EventSink* sink) = 0;
    // The object that carries the component (a QWidget for a control), for
    // hosting it in a window.
    virtual QObject* object() = 0;
};

} // namespace sheet::dispatch
