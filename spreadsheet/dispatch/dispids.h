// Every member of the spreadsheet control's dispatch interface and its event
// interface: DISPID, name, kind and argument signature. The table in
// dispids.cpp is the one place these numbers live; the control, the binding
// and the recording stand-in all check calls against it.
#pragma once

#include "dispatch/variant.h"

#include <QString>
#include <span>
#include <vector>

namespace sheet::dispatch {

using DispId = int;

enum class InvokeKind
{
    PropertyGet,
    PropertyPut,
    Method
};

enum class MemberKind
{
    Property,
    Method
};

struct Param
{
    VarType type = VarType::Empty;
    bool byRef = false;
    friend bool operator==(const Param&, const Param&) = default;
};

// The kinds of call of a member that the control answers, as bits.
enum Built : unsigned char
{
    NotBuilt = 0,
    BuiltGet = 1,
    BuiltPut = 2,
    BuiltCall = 4
};

struct Member
{
    DispId id = 0;
    const char* name = "";
    MemberKind kind = MemberKind::Method;
    // A property's value kind, or a method's result kind (Empty for none).
    VarType type = VarType::Empty;
    // A method's arguments, or an indexed property's index arguments.
    std::vector<Param> params;
    bool readOnly = false;
    // What the control answers of it; any other call of it is refused as not
    // available, with the member's name.
    unsigned char built = NotBuilt;

    QString displayName() const { return QString::fromLatin1(name); }
    bool isBuilt(InvokeKind kind) const;
};

// Named DISPIDs of the members the program and the tests refer to by name.
namespace id {
inline constexpr DispId BackColor = 3, Formula = 9, ShowGridLines = 14, ShowRowHeading = 15, PrintRowHeading = 36,
                        PrintGridLines = 37, PrintLeftMargin = 42, PrintTopMargin = 43, PrintRightMargin = 44,
                        PrintBottomMargin = 45, PrintArea = 46, TableName = 50, ShowColHeading = 59,
                        PrintColHeading = 60, EnableProtection = 68, AllowObjSelections = 75, PrintLandscape = 80,
                        HdrHeight = 82, HdrWidth = 83, LastRow = 88, Mode = 90, PolyEditMode = 91, ViewScale = 92,
                        ShowFormulas = 96, Modified = 101, PrintDevMode = 104, NumSheets = 105, Sheet = 106,
                        ColWidthUnits = 107, ShowTypeMarkers = 108, ShowTabs = 109, ShowEditBar = 110;
inline constexpr DispId PasteValuesOnly = 113, GetCellAlignment = 114, GetCellFont = 116, GetCellPattern = 118,
                        InsertColBreak = 122, InsertPageBreak = 123, InsertRowBreak = 124, ShowRecalcDialog = 128,
                        ShowColWidthDialog = 134, ShowDefinedNameDialog = 137, RenderToDC = 140, ClearSelection = 141,
                        CopyToClipboard = 142, CutToClipboard = 145, DeleteCells = 146, InsertCells = 147,
                        PasteFromClipboard = 148, ShowPageSetupDialog = 150, PrintBook = 151,
                        ShowPrintSetupDialog = 152, ShowAlignmentDialog = 153, ShowBorderDialog = 154,
                        ApplyCurrencyFormat = 156, ShowDefaultFontDialog = 157, ApplyFixedFormat = 158,
                        ApplyDecimalFormat = 159, ShowFontDialog = 160, ApplyFractionFormat = 161,
                        ApplyGeneralFormat = 162, ShowNumberFormatDialog = 165, ShowPatternDialog = 166,
                        ApplyPercentFormat = 167, ApplyScientificFormat = 168, GetActiveCell = 169,
                        GetSelectionRange = 174, ShowGotoDialog = 175, ReleaseWorkbook = 176, NewWorkbook = 177,
                        ShowLineStyleDialog = 179, BringObjectsToFront = 183, ShowObjectNameDialog = 189,
                        AddChartObject = 190, ShowObjectOptionsDialog = 192, SendObjectsToBack = 194,
                        ShowOpenDialog = 199, ShowProtectionDialog = 200, ReadWorkbook = 202, RemoveColBreak = 205,
                        RemovePageBreak = 206, RemoveRowBreak = 207, ShowRowHeightDialog = 208, ShowSaveAsDialog = 209,
                        PrepareForSave = 210, SetActiveCell = 211, SetCellAlignment = 212, SetCellFont = 217,
                        SetCellPattern = 221, SetPrintAreaFromSelection = 222, ShowSortDialog = 231,
                        WriteWorkbook = 240, DeleteActiveSheet = 246, InsertSheets = 247, CellRefText = 256,
                        ShowValidationRuleDialog = 261, ConnectDatabase = 268, DisconnectDatabase = 269,
                        RunDatabaseQuery = 270, ColWidthAt = 283, RowHeightAt = 284, HiddenColumn = 296,
                        HiddenRow = 297;
} // namespace id

// Events carry no arguments; the event interface numbers them 1 to 18.
namespace event {
inline constexpr DispId OnSelChange = 4, OnModified = 15;
inline constexpr DispId First = 1, Last = 18;
} // namespace event

// The whole dispatch interface, in DISPID order.
std::span<const Member> members();
// The member with this DISPID, or nullptr.
const Member* findMember(DispId id);
const Member* findMember(QStringView name);

// The name of an event DISPID ("OnSelChange"), or "Event 7" for the
// events that have no handler in the program.
QString eventName(DispId id);

// The arguments a call of this kind must carry: a method's parameters; an
// indexed property's index parameters for a get, followed by the value for a
// put. Throws DispatchError (WrongKind) when the member does not offer kind.
std::vector<Param> expectedArgs(const Member& m, InvokeKind kind);
// Only the WrongKind part of that: throws when m does not offer kind.
void checkKind(const Member& m, InvokeKind kind);

QString invokeKindName(InvokeKind kind);

} // namespace sheet::dispatch
