// A recording stand-in of the spreadsheet control for the program's tests.
// It records every call with its arguments in order, checks each against
// the control's DISPID table with exact argument kinds (so a binding that
// passes a 32-bit integer where the control declares 16 bits is caught),
// answers with scripted values, fills by-reference places, fails with
// scripted errors and raises events on demand. A put of a plain property is
// remembered and answered by the next get, as the real control does.
#pragma once

#include "dispatch/component.h"
#include "dispatch/dispatch_error.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

struct RecordedCall
{
    sheet::dispatch::DispId id = 0;
    sheet::dispatch::InvokeKind kind = sheet::dispatch::InvokeKind::Method;
    std::vector<sheet::dispatch::Arg> args; // as they came in, before any fill
    // "get Modified", "put Modified(WordBool -1)",
    // "call GetActiveCell(&Integer 0, &Integer 0)".
    QString text() const;
};

class RecordingSheetBook : public sheet::dispatch::Component
{
public:
    using DispId = sheet::dispatch::DispId;
    using InvokeKind = sheet::dispatch::InvokeKind;
    using Variant = sheet::dispatch::Variant;

    struct Reply
    {
        Variant result;
        std::map<std::size_t, Variant> fills; // by-reference place -> value
        std::optional<sheet::dispatch::DispatchError> error;

        Reply& returns(Variant v)
        {
            result = std::move(v);
            return *this;
        }
        Reply& fill(std::size_t place, Variant v)
        {
            fills[place] = std::move(v);
            return *this;
        }
        Reply& fails(const QString& text, sheet::dispatch::ErrorCode code = sheet::dispatch::ErrorCode::Failed)
        {
            error.emplace(code, text);
            return *this;
        }
    };

    RecordingSheetBook();
    ~RecordingSheetBook() override;

    // The answer to every call of id and kind from now on.
    Reply& on(DispId id, InvokeKind kind);
    // An answer for the next call only; queued answers go first, in order.
    Reply& once(DispId id, InvokeKind kind);
    // Shorthands for the common scripts.
    void setProperty(DispId id, Variant v);
    Reply& onCall(DispId id) { return on(id, InvokeKind::Method); }

    // Fires an event to the attached sink, as the control does.
    void raise(DispId event);
    bool hasSink() const { return sink_ != nullptr; }

    const std::vector<RecordedCall>& calls() const { return calls_; }
    // Every call as RecordedCall::text(), in order.
    QStringList log() const;
    void clearLog() { calls_.clear(); }

    Variant invoke(DispId id, InvokeKind kind, std::span<sheet::dispatch::Arg> args) override;
    void setEventSink(sheet::dispatch::EventSink* sink) override { sink_ = sink; }
    // A plain widget created on first use, so that a window can host the
    // stand-in where it would host the control.
    QObject* object() override;

private:
    using Key = std::pair<DispId, InvokeKind>;
    Reply answerFor(const sheet::dispatch::Member& m, InvokeKind kind, std::span<const sheet::dispatch::Arg> args);

    std::vector<RecordedCall> calls_;
    std::map<Key, Reply> standing_;
    std::map<Key, std::deque<Reply>> queued_;
    sheet::dispatch::EventSink* sink_ = nullptr;
    std::unique_ptr<QWidget> widget_;
};
