// The main window's menus and tool bars, item by item in the order the user
// sees them. Each command names its handler; a handler serves every item
// that runs the same command. Commands that are still to come keep their
// places as comments, and their separators stand already: the builder shows
// a separator only between two shown items.
#include "calcora/shell/main_form.h"
#include "calcora/shell/menu_table.h"

namespace {

namespace pic {
constexpr Picture New{"document-new", "new"};
constexpr Picture Open{"document-open", "open"};
constexpr Picture Save{"document-save", "save"};
constexpr Picture SaveAs{"document-save-as", "save_as"};
constexpr Picture Close{"document-close", "close"};
constexpr Picture Exit{"application-exit", "exit"};
// The history picture is the window's own: a page with a chart.
constexpr Picture History{nullptr, "history"};
} // namespace pic

const MenuEntry kMainMenu[] = {
    submenu("File1", "&File"),
        item("New1", "&New", "Ctrl+N", "New|Creates a New Spreadsheet.", on<&TForm1::Close1Click>, pic::New),
        item("Open1", "&Open...", "Ctrl+O", "Open|Opens an Existing Spreadsheet.", on<&TForm1::OpenTest1Click>,
             pic::Open),
        item("Close1", "&Close", nullptr, nullptr, on<&TForm1::Close1Click>,
             pic::Close),
        item("SaveFile1", "&Save", "Ctrl+S", "Save|Saves the Current Spreadsheet to Disk.",
             on<&TForm1::SaveFile1Click>, pic::Save),
        item("SaveAs1", "Save &As...", nullptr, nullptr, on<&TForm1::SaveAs1Click>, pic::SaveAs),
        separator(),
        // PageSetup1 "Page Setup...", PrintSetup1 "Print Setup..."
        separator(),
        // PrintPreview1 "Print Preview...", Print1 "P&rint..." (Ctrl+P)
        separator(),
        // Send1 "&Send": EMail1 "My Postilla...", "MS E-Mail...", MessagebyLAN1 "&Message by LAN..."
        separator(),
        item("DocumentHistory1", "Document History...", "Ctrl+H", "Document History|Display Document History.",
             on<&TForm1::DocumentHistory1Click>, pic::History),
        separator(),
        item("Exit1", "E&xit", nullptr, nullptr, on<&TForm1::Exit1Click>, pic::Exit),
    end(),
    submenu("Edit1", "&Edit"),
        // Cut1, Copy1, Paste1, Paste Values, separator, Goto1 "&Go to...", ClearCell1 "Clear Cell",
        // separator, Clear All, separator, ObjectProperties1 "Object Properties"
    end(),
    submenu("View1", "&View"),
        // ZoomIn1 "Zoom In", ZoomOut1 "Zoom Out", separator, "Normal Vie&w", separator,
        // Gridlines "Gridlines On", TypeMarkers1 "Show Type Markers", ShowFormule1 "Show Formula",
        // separator, WordForm1 "Quillon 2", Browser1 "My Voyara"
    end(),
    submenu("Insert1", "&Insert"),
        // Rows1 "&Rows", Columns1 "&Columns", "Page Break", separator, Worksheet1 "&Insert Sheet",
        // DelWorksheet1 "D&elete Sheet", separator, Chart1 "Char&t...", separator, "Random Number",
        // Summation1 "AutoSum"
    end(),
    submenu("Draw1", "&Draw"),
        // Line1, Rectangle1, Oval1, Arc1, Polygon submenu, separator, Chart2, separator,
        // PatternandFill2, LineStyle1, separator, Sendtoback1, Bringtofront1
    end(),
    submenu("Format1", "F&ormat"),
        // Text1 "&Font...", Number1 "&Data...", Text submenu, C&ell submenu, &Row and &Column
        // submenus, &WorkSheet submenu (Tabs: OnTop1, Bottom1, Off1), Protect Worksheet,
        // Unprotect Worksheet, Protection Status...
    end(),
    submenu("Data1", "D&ata"),
        // Sort1 "Sort Data...", "Calculation...", separator, "Validation Rule...", "Defined Name..."
    end(),
    submenu("Database1", "Data&base"),
        // Connect, Query1 "Query...", Disconnect1 "Disconnect"
    end(),
    submenu("Help1", "&Help"),
        // Contents1 "Help Index", HelpContents1 "Help Contents", Help2 "Help in Afrikaans",
        // HelpinEnglish1 "Help in English", separator, AboutCalcora11 "&About Calcora 1"
    end(),
};

const MenuEntry kToolBar1[] = {
    button("ToolButton4", "New|Creates a New Spreadsheet.", on<&TForm1::Close1Click>, pic::New),
    button("ToolButton6", "Open|Opens an Existing Spreadsheet.", on<&TForm1::OpenTest1Click>, pic::Open),
    button("ToolButton7", "Save|Saves the Current Spreadsheet to Disk.", on<&TForm1::SaveFile1Click>, pic::Save),
    // ToolButton13 Print, btnPrintPreview Print Preview
    separator(),
    // ToolButton8 Cut, ToolButton15 Copy, ToolButton17 Paste, Paste Values
    separator(),
    widget("sedtSize"),
    separator(),
    // ToolButton35 Font, btnBold, btnItalic, btnUnderline
    separator(),
    // ToolButton12 Alignment, Center Across Cells
    separator(),
    // ToolButton2 Fill Colour, ToolButton3 Text Colour
    separator(),
    // ToolButton11 Borderstyle, ToolButton14 Sort Data, Connect to Database, btnQuery Query
};

const MenuEntry kToolBar2[] = {
    button("ToolButton16", "Document History|Display Document History.", on<&TForm1::DocumentHistory1Click>,
           pic::History),
    // Currency, Fraction, Percentage, Decimal, Fixed, General, Scientific Format, ToolButton21 AutoSum
    separator(),
    // ToolButton1 Zoom In, Zoom Out
    separator(),
    // ToolButton39 Insert Chart, ToolButton38 Pattern and Fill Colours (drop-down PopupMenu2),
    // ToolButton23 Line, ToolButton24 Rectangle, ToolButton28 Ellipse, ToolButton29 Arc,
    // ToolButton30 Polygon, ToolButton31 Bring To Front, ToolButton32 Send To Back
    separator(),
    // Protect Worksheet, Unprotect Worksheet, ToolButton33 Help Index
};

// The grid's context menu: clipboard, insert, delete, clear, print and font
// commands.
const MenuEntry kPopupMenu1[] = {
    separator(),
};

// The drop-down menu of the Pattern and Fill Colours button: the drawing
// commands.
const MenuEntry kPopupMenu2[] = {
    separator(),
};

} // namespace

std::span<const MenuEntry> mainMenuTable() { return kMainMenu; }
std::span<const MenuEntry> toolBar1Table() { return kToolBar1; }
std::span<const MenuEntry> toolBar2Table() { return kToolBar2; }
std::span<const MenuEntry> popupMenu1Table() { return kPopupMenu1; }
std::span<const MenuEntry> popupMenu2Table() { return kPopupMenu2; }
