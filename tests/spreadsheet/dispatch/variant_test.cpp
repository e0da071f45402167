// The argument-kind rules of the dispatch surface and the DISPID table's
// own consistency.
#include "dispatch/args.h"
#include "dispatch/dispatch_error.h"
#include "dispatch/dispids.h"

#include <gtest/gtest.h>

#include <set>

using namespace sheet::dispatch;

namespace {

TEST(VariantRules, AnyNonZeroIntegerIsATrueBoolean)
{
    struct Case
    {
        Variant v;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {Variant::wordBool(true), true},    {Variant::wordBool(false), false},
        {Variant::rawBool(1), true},        {Variant::rawBool(-2), true},
        {Variant::int16(5), true},          {Variant::int32(0), false},
        {Variant::real(1.0), std::nullopt}, {Variant::string("TRUE"), std::nullopt},
        {Variant(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.v.toBool(), c.expected) << c.v.debugText().toStdString();
    EXPECT_EQ(Variant::wordBool(true).rawBoolValue(), std::int16_t(-1)) << "true is written as -1";
    EXPECT_EQ(Variant::wordBool(false).rawBoolValue(), std::int16_t(0));
}

TEST(VariantRules, IntegersWidenButNeverWrap)
{
    EXPECT_EQ(Variant::int16(-7).toInt32(), -7);
    EXPECT_EQ(Variant::int32(32767).toInt16(), std::int16_t(32767));
    EXPECT_EQ(Variant::int32(32768).toInt16(), std::nullopt);
    EXPECT_EQ(Variant::int32(-32769).toInt16(), std::nullopt);
    EXPECT_EQ(Variant::int32(3).toDouble(), 3.0);
    EXPECT_EQ(Variant::real(2.5).toInt32(), std::nullopt) << "a fraction is no integer";
    EXPECT_EQ(Variant::real(1e300).toFloat(), std::nullopt);
    EXPECT_EQ(Variant::wordBool(true).toDouble(), std::nullopt);
    EXPECT_EQ(Variant::int32(0x0000ff).toColor(), Color::rgb(255, 0, 0));
    EXPECT_EQ(Variant::int32(-1).toColor(), std::nullopt);
}

TEST(ArgumentChecks, CountKindAndPlacesAreEnforced)
{
    const Member& setActive = *findMember(id::SetActiveCell);
    const Member& getActive = *findMember(id::GetActiveCell);
    const Member& modified = *findMember(id::Modified);
    auto codeOf = [](auto f) -> std::optional<ErrorCode> {
        try {
            f();
        } catch (const DispatchError& e) {
            return e.code();
        }
        return std::nullopt;
    };
    std::vector<Arg> one{Arg::in(Variant::int32(1))};
    std::vector<Arg> text{Arg::in(Variant::string("1")), Arg::in(Variant::int32(1))};
    std::vector<Arg> small{Arg::in(Variant::int16(1)), Arg::in(Variant::int16(1))};
    std::vector<Arg> byValue{Arg::in(Variant::int32(0)), Arg::in(Variant::int32(0))};
    std::vector<Arg> emptyPlaces{Arg::ref(Variant()), Arg::ref(Variant())};
    std::vector<Arg> rawTrue{Arg::in(Variant::int32(7))};

    EXPECT_EQ(codeOf([&] { checkCall(setActive, InvokeKind::Method, one); }), ErrorCode::BadArgCount);
    EXPECT_EQ(codeOf([&] { checkCall(setActive, InvokeKind::Method, text); }), ErrorCode::TypeMismatch);
    EXPECT_EQ(codeOf([&] { checkCall(setActive, InvokeKind::Method, small); }), std::nullopt) << "16 bits widen";
    EXPECT_EQ(codeOf([&] { checkCall(setActive, InvokeKind::Method, small, KindMatch::Exact); }),
              ErrorCode::TypeMismatch);
    EXPECT_EQ(codeOf([&] { checkCall(getActive, InvokeKind::Method, byValue); }), ErrorCode::NotByRef);
    EXPECT_EQ(codeOf([&] { checkCall(getActive, InvokeKind::Method, emptyPlaces); }), std::nullopt);
    EXPECT_EQ(codeOf([&] { checkCall(setActive, InvokeKind::PropertyGet, {}); }), ErrorCode::WrongKind);
    EXPECT_EQ(codeOf([&] { checkCall(modified, InvokeKind::Method, {}); }), ErrorCode::WrongKind);
    EXPECT_EQ(codeOf([&] { checkCall(modified, InvokeKind::PropertyPut, rawTrue); }), std::nullopt);
    EXPECT_EQ(codeOf([&] { checkCall(*findMember(id::NumSheets), InvokeKind::PropertyPut, one); }),
              ErrorCode::WrongKind);
}

TEST(ArgumentChecks, FillKeepsTheCallersKind)
{
    const Member& getActive = *findMember(id::GetActiveCell);
    std::vector<Arg> places{Arg::ref(Variant::int16(0)), Arg::ref(Variant())};
    CallArgs a(getActive, InvokeKind::Method, places);
    a.fill(0, Variant::int32(12));
    a.fill(1, Variant::int32(70000));
    EXPECT_EQ(places[0].value, Variant::int16(12)) << "a 16-bit place stays 16-bit";
    EXPECT_EQ(places[1].value, Variant::int32(70000)) << "an empty place takes the value as it is";
    EXPECT_THROW(a.fill(0, Variant::int32(70000)), DispatchError) << "no silent wrap-around";
}

TEST(DispIdTable, HoldsEachMemberOnceWithTheKnownNumbers)
{
    std::set<int> ids;
    std::set<QString> names;
    for (const Member& m : members()) {
        EXPECT_TRUE(ids.insert(m.id).second) << m.id;
        EXPECT_TRUE(names.insert(m.displayName()).second) << m.name;
        EXPECT_EQ(findMember(m.id), &m);
        EXPECT_EQ(findMember(m.displayName()), &m);
    }
    EXPECT_EQ(members().size(), 32u + 40u + 31u);
    struct Known
    {
        const char* name;
        DispId id;
        MemberKind kind;
        VarType type;
    };
    const Known known[] = {
        {"Modified", 101, MemberKind::Property, VarType::Bool},
        {"Formula", 9, MemberKind::Property, VarType::String},
        {"BackColor", 3, MemberKind::Property, VarType::Color},
        {"LastRow", 88, MemberKind::Property, VarType::Int32},
        {"ViewScale", 92, MemberKind::Property, VarType::Int16},
        {"PrintTopMargin", 43, MemberKind::Property, VarType::Double},
        {"CellRefText", 256, MemberKind::Method, VarType::String},
        {"ReadWorkbook", 202, MemberKind::Method, VarType::Empty},
        {"HiddenRow", 297, MemberKind::Property, VarType::Bool},
    };
    for (const Known& k : known) {
        const Member* m = findMember(QString::fromLatin1(k.name));
        ASSERT_NE(m, nullptr) << k.name;
        EXPECT_EQ(m->id, k.id) << k.name;
        EXPECT_EQ(m->kind, k.kind) << k.name;
        EXPECT_EQ(m->type, k.type) << k.name;
    }
    EXPECT_EQ(findMember(999), nullptr);
    EXPECT_EQ(eventName(event::OnSelChange), "OnSelChange");
    EXPECT_EQ(eventName(event::OnModified), "OnModified");
}

} // namespace
