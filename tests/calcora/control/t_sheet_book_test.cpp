// The binding against the recording stand-in: every typed call becomes the
// right DISPID, kind and argument kinds; by-reference results come back into
// the caller's variables; the control's errors reach the caller unchanged;
// events reach the handlers.
#include "calcora/control/recording_sheet_book.h"
#include "calcora/control/t_sheet_book.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sheet::dispatch;

namespace {

class BindingTest : public ::testing::Test
{
protected:
    RecordingSheetBook control;
    TSheetBook book{control};
};

struct CallCase
{
    const char* name;
    std::function<void(TSheetBook&)> call;
    const char* expected;
};

TEST_F(BindingTest, TypedCallsCarryTheDeclaredKinds)
{
    const std::vector<CallCase> cases = {
        {"bool get",
         [](TSheetBook& b) {
             bool m = b.Modified;
             (void)m;
         },
         "get Modified"},
        {"bool put", [](TSheetBook& b) { b.ShowEditBar = true; }, "put ShowEditBar(WordBool -1)"},
        {"bool put false", [](TSheetBook& b) { b.Modified = false; }, "put Modified(WordBool 0)"},
        {"int16 put", [](TSheetBook& b) { b.ColWidthUnits = std::int16_t(1); }, "put ColWidthUnits(Smallint 1)"},
        {"int32 get",
         [](TSheetBook& b) {
             int s = b.Sheet;
             (void)s;
         },
         "get Sheet"},
        {"string put", [](TSheetBook& b) { b.Formula = QStringLiteral("RAND()"); },
         "put Formula(WideString \"RAND()\")"},
        {"colour put", [](TSheetBook& b) { b.BackColor = TColor::rgb(1, 2, 3); }, "put BackColor(Colour 0x30201)"},
        {"double get",
         [](TSheetBook& b) {
             double d = b.PrintLeftMargin;
             (void)d;
         },
         "get PrintLeftMargin"},
        {"no arguments", [](TSheetBook& b) { b.NewWorkbook(); }, "call NewWorkbook"},
        {"active cell",
         [](TSheetBook& b) {
             int r = 0, c = 0;
             b.GetActiveCell(r, c);
         },
         "call GetActiveCell(&Integer 0, &Integer 0)"},
        {"set active cell", [](TSheetBook& b) { b.SetActiveCell(7, 4); }, "call SetActiveCell(Integer 7, Integer 4)"},
        {"selection range",
         [](TSheetBook& b) {
             int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
             b.GetSelectionRange(0, r1, c1, r2, c2);
         },
         "call GetSelectionRange(Smallint 0, &Integer 0, &Integer 0, &Integer 0, &Integer 0)"},
        {"cell reference", [](TSheetBook& b) { b.CellRefText(2, 3, false); },
         "call CellRefText(Integer 2, Integer 3, WordBool 0)"},
        {"open dialog",
         [](TSheetBook& b) {
             QString p = "old.vwb";
             b.ShowOpenDialog({}, 99, p);
         },
         "call ShowOpenDialog(WideString \"\", Handle 99, &WideString \"old.vwb\")"},
        {"read",
         [](TSheetBook& b) {
             std::int16_t t = 0;
             b.ReadWorkbook("a.vwb", t);
         },
         "call ReadWorkbook(WideString \"a.vwb\", &Smallint 0)"},
        {"save-as dialog",
         [](TSheetBook& b) {
             QString p = "FBook1.vwb";
             std::int16_t t = 3;
             b.ShowSaveAsDialog({}, p, t);
         },
         "call ShowSaveAsDialog(WideString \"\", &WideString \"FBook1.vwb\", &Smallint 3)"},
        {"write", [](TSheetBook& b) { b.WriteWorkbook("a.vwb", 1); },
         "call WriteWorkbook(WideString \"a.vwb\", Smallint 1)"},
        {"insert sheets", [](TSheetBook& b) { b.InsertSheets(4, 1); }, "call InsertSheets(Integer 4, Integer 1)"},
        {"clear", [](TSheetBook& b) { b.ClearSelection(1); }, "call ClearSelection(Smallint 1)"},
        {"hide row", [](TSheetBook& b) { b.HiddenRow(3, true); }, "put HiddenRow(Integer 3, WordBool -1)"},
        {"column width", [](TSheetBook& b) { b.ColWidthAt(2); }, "get ColWidthAt(Integer 2)"},
        {"font", [](TSheetBook& b) { b.SetCellFont("Arial", 12, true, false, false, false, 255, false, false); },
         "call SetCellFont(WideString \"Arial\", Smallint 12, WordBool -1, WordBool 0, WordBool 0, WordBool 0, "
         "Integer 255, WordBool 0, WordBool 0)"},
        {"chart",
         [](TSheetBook& b) {
             int id = 0;
             b.AddChartObject(5, 1.5f, 2, 3, 4, id);
         },
         "call AddChartObject(Smallint 5, Single 1.5, Single 2, Single 3, Single 4, &Integer 0)"},
        {"render",
         [](TSheetBook& b) {
             int r = 40, c = 6;
             b.RenderToDC(7, 0, 0, 300, 200, 41, 1, r, c, 1, 1, 0, 0);
         },
         "call RenderToDC(Handle 7, Integer 0, Integer 0, Integer 300, Integer 200, Integer 41, Integer 1, "
         "&Integer 40, &Integer 6, Integer 1, Integer 1, Integer 0, Integer 0)"},
        {"query",
         [](TSheetBook& b) {
             QString q;
             bool t = true;
             std::int16_t r = 0;
             b.RunDatabaseQuery(q, 1, 1, true, t, t, t, t, r);
         },
         "call RunDatabaseQuery(&WideString \"\", Integer 1, Integer 1, WordBool -1, &WordBool -1, &WordBool -1, "
         "&WordBool -1, &WordBool -1, &Smallint 0)"},
    };
    for (const CallCase& c : cases) {
        control.clearLog();
        // The stand-in refuses any call whose kinds differ from the table's,
        // so a call that gets through also has the declared kinds.
        EXPECT_NO_THROW(c.call(book)) << c.name;
        EXPECT_EQ(control.log(), QStringList{QString::fromLatin1(c.expected)}) << c.name;
    }
}

TEST_F(BindingTest, ByReferenceResultsFlowBack)
{
    control.onCall(id::GetActiveCell).fill(0, Variant::int32(12)).fill(1, Variant::int32(3));
    int row = 0, col = 0;
    book.GetActiveCell(row, col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 3);

    control.onCall(id::ShowSaveAsDialog).fill(1, Variant::string("/tmp/b.csv")).fill(2, Variant::int16(2));
    QString path = "FBook1.vwb";
    std::int16_t type = 1;
    book.ShowSaveAsDialog({}, path, type);
    EXPECT_EQ(path, "/tmp/b.csv");
    EXPECT_EQ(type, 2);

    control.onCall(id::GetCellFont)
        .fill(0, Variant::string("Arial"))
        .fill(1, Variant::int16(200))
        .fill(2, Variant::rawBool(1));
    QString name;
    std::int16_t size = 0;
    bool bold = false, f = false;
    int colour = 0;
    book.GetCellFont(name, size, bold, f, f, f, colour, f, f);
    EXPECT_EQ(name, "Arial");
    EXPECT_EQ(size, 200);
    EXPECT_TRUE(bold) << "any non-zero boolean reads as true";

    control.onCall(id::CellRefText).returns(Variant::string("B2"));
    EXPECT_EQ(book.CellRefText(2, 2, false), "B2");
}

// What the program's tests check: the order of calls, and each call's
// arguments as they went in, before the control filled anything.
TEST_F(BindingTest, RecordsASequenceInOrderWithTheArgumentsGoingIn)
{
    control.once(id::ShowSaveAsDialog, InvokeKind::Method)
        .fill(1, Variant::string("/w/chosen.vwb"))
        .fill(2, Variant::int16(1));
    QString path;
    std::int16_t type = 0;
    if (bool(book.Modified))
        FAIL() << "not scripted as modified";
    book.PrepareForSave();
    book.ShowSaveAsDialog({}, path, type);
    book.WriteWorkbook(path, type);
    book.Modified = false;
    EXPECT_EQ(control.log(), (QStringList{
                                 "get Modified",
                                 "call PrepareForSave",
                                 "call ShowSaveAsDialog(WideString \"\", &WideString \"\", &Smallint 0)",
                                 "call WriteWorkbook(WideString \"/w/chosen.vwb\", Smallint 1)",
                                 "put Modified(WordBool 0)",
                             }));
    ASSERT_EQ(control.calls().size(), 5u);
    EXPECT_EQ(control.calls()[2].id, id::ShowSaveAsDialog);
    EXPECT_EQ(control.calls()[2].kind, InvokeKind::Method);
}

TEST_F(BindingTest, PropertiesReadWhatTheControlAnswers)
{
    control.setProperty(id::Modified, Variant::rawBool(1));
    EXPECT_TRUE(bool(book.Modified));
    control.setProperty(id::Modified, Variant::rawBool(0));
    EXPECT_FALSE(bool(book.Modified));
    book.Modified = true;
    EXPECT_TRUE(bool(book.Modified)) << "the stand-in remembers a put";

    control.setProperty(id::NumSheets, Variant::int32(3));
    EXPECT_EQ(int(book.NumSheets) + 1, 4);
    control.setProperty(id::TableName, Variant::string("Budget"));
    EXPECT_EQ(QString(book.TableName), "Budget");
}

TEST_F(BindingTest, ControlErrorsReachTheCaller)
{
    control.once(id::ShowOpenDialog, InvokeKind::Method).fails("Cancelled", ErrorCode::Cancelled);
    QString path = "keep.vwb";
    try {
        book.ShowOpenDialog({}, 0, path);
        FAIL() << "no error";
    } catch (const DispatchError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Cancelled);
    }
    EXPECT_EQ(path, "keep.vwb") << "a failed call leaves the caller's place alone";
    EXPECT_NO_THROW(book.ShowOpenDialog({}, 0, path)) << "the failure was scripted once";

    control.on(id::WriteWorkbook, InvokeKind::Method).fails("Disk full");
    try {
        book.WriteWorkbook("a.vwb", 1);
        FAIL() << "no error";
    } catch (const DispatchError& e) {
        EXPECT_EQ(e.text(), "Disk full");
        EXPECT_EQ(e.code(), ErrorCode::Failed);
    }

    // A control that answers the wrong kind is a fault, not a silent zero.
    control.setProperty(id::Sheet, Variant::string("two"));
    EXPECT_THROW((void)int(book.Sheet), DispatchError);
}

TEST_F(BindingTest, RawCallsAreCheckedAgainstTheTable)
{
    std::vector<Arg> wrongKind{Arg::in(Variant::int32(1))};
    EXPECT_THROW(book.call(id::ClearSelection, wrongKind), DispatchError) << "declared 16-bit";
    std::vector<Arg> byValue{Arg::in(Variant::int32(0)), Arg::in(Variant::int32(0))};
    EXPECT_THROW(book.call(id::GetActiveCell, byValue), DispatchError) << "places must be by reference";
    EXPECT_THROW(book.call(999), DispatchError);
    EXPECT_THROW(book.put(id::NumSheets, Variant::int32(2)), DispatchError) << "read-only";
}

TEST_F(BindingTest, EventsReachTheirHandlers)
{
    int sel = 0, mod = 0;
    book.OnSelChange = [&] { ++sel; };
    book.OnModified = [&] { ++mod; };
    control.raise(event::OnModified);
    control.raise(event::OnModified);
    control.raise(event::OnSelChange);
    control.raise(7); // an event the program does not handle
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(mod, 2);
}

TEST(BindingLifetime, DetachesFromTheControl)
{
    RecordingSheetBook control;
    {
        TSheetBook book(control);
        EXPECT_TRUE(control.hasSink());
    }
    EXPECT_FALSE(control.hasSink());
    control.raise(event::OnModified); // must not reach a destroyed binding
}

} // namespace
