// The recording stand-in's bookkeeping: log, scripts, fills and events.
#include "calcora/control/recording_sheet_book.h"

#include <QWidget>

using sheet::dispatch::Arg;
using sheet::dispatch::DispatchError;
using sheet::dispatch::ErrorCode;
using sheet::dispatch::InvokeKind;
using sheet::dispatch::Member;
using sheet::dispatch::MemberKind;
using sheet::dispatch::Variant;

QString RecordedCall::text() const
{
    const Member* m = sheet::dispatch::findMember(id);
    QString out = sheet::dispatch::invokeKindName(kind) + QLatin1Char(' ')
                  + (m ? m->displayName() : QStringLiteral("DISPID %1").arg(id));
    if (args.empty())
        return out;
    QStringList parts;
    for (const Arg& a : args)
        parts << (a.byRef ? QStringLiteral("&") : QString()) + a.value.debugText();
    return out + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

RecordingSheetBook::RecordingSheetBook() = default;
RecordingSheetBook::~RecordingSheetBook() = default;

RecordingSheetBook::Reply& RecordingSheetBook::on(DispId id, InvokeKind kind) { return standing_[{id, kind}]; }

RecordingSheetBook::Reply& RecordingSheetBook::once(DispId id, InvokeKind kind)
{
    return queued_[{id, kind}].emplace_back();
}

void RecordingSheetBook::setProperty(DispId id, Variant v) { on(id, InvokeKind::PropertyGet).returns(std::move(v)); }

void RecordingSheetBook::raise(DispId event)
{
    if (sink_)
        sink_->fire(event);
}

QStringList RecordingSheetBook::log() const
{
    QStringList out;
    for (const RecordedCall& c : calls_)
        out << c.text();
    return out;
}

QObject* RecordingSheetBook::object()
{
    if (!widget_)
        widget_ = std::make_unique<QWidget>();
    return widget_.get();
}

RecordingSheetBook::Reply RecordingSheetBook::answerFor(const Member& m, InvokeKind kind, std::span<const Arg> args)
{
    const Key key{m.id, kind};
    if (auto q = queued_.find(key); q != queued_.end() && !q->second.empty()) {
        Reply r = std::move(q->second.front());
        q->second.pop_front();
        return r;
    }
    if (auto s = standing_.find(key); s != standing_.end())
        return s->second;
    const bool plainProperty = m.kind == MemberKind::Property && m.params.empty();
    if (kind == InvokeKind::PropertyPut && plainProperty) {
        // Remembered for the next get; a put itself answers nothing.
        setProperty(m.id, args.back().value);
        return {};
    }
    Reply r;
    if (kind == InvokeKind::PropertyGet || m.type != sheet::dispatch::VarType::Empty)
        r.result = Variant::zeroOf(m.type);
    return r;
}

Variant RecordingSheetBook::invoke(DispId id, InvokeKind kind, std::span<Arg> args)
{
    calls_.push_back({id, kind, std::vector<Arg>(args.begin(), args.end())});
    const Member* m = sheet::dispatch::findMember(id);
    if (!m)
        throw DispatchError(ErrorCode::UnknownMember, QStringLiteral("Unknown DISPID %1").arg(id));
    sheet::dispatch::checkCall(*m, kind, args, sheet::dispatch::KindMatch::Exact);
    Reply reply = answerFor(*m, kind, args);
    if (reply.error)
        throw *reply.error;
    for (const auto& [place, value] : reply.fills) {
        if (place >= args.size() || !args[place].byRef) {
            throw DispatchError(ErrorCode::Failed, QStringLiteral("The script fills argument %1 of %2, which is "
                                                                  "not a by-reference place")
                                                       .arg(place + 1)
                                                       .arg(m->displayName()));
        }
        args[place].value = value;
    }
    return reply.result;
}
