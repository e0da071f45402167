// The workbook file commands, path by path, against the recording control:
// the questions with their texts and answers, the exact calls, and the
// window's document state afterwards.
#include "window_fixture.h"

#include <QDir>
#include <functional>

using sheet::dispatch::ErrorCode;
namespace did = sheet::dispatch::id;
using sheet::dispatch::Variant;

namespace {

using Script = std::function<void(RecordingSheetBook&)>;

Script saveAsChooses(const char* path, std::int16_t type)
{
    return [=](RecordingSheetBook& b) {
        b.onCall(did::ShowSaveAsDialog).fill(1, Variant::string(QString::fromUtf8(path))).fill(2, Variant::int16(type));
    };
}
Script openChooses(const char* path)
{
    return
        [=](RecordingSheetBook& b) { b.onCall(did::ShowOpenDialog).fill(2, Variant::string(QString::fromUtf8(path))); };
}
Script readGives(std::int16_t type)
{
    return [=](RecordingSheetBook& b) { b.onCall(did::ReadWorkbook).fill(1, Variant::int16(type)); };
}
Script cancels(sheet::dispatch::DispId id)
{
    return [=](RecordingSheetBook& b) {
        b.onCall(id).fails(QStringLiteral("The dialog was cancelled"), ErrorCode::Cancelled);
    };
}
Script fails(sheet::dispatch::DispId id, const char* text)
{
    return [=](RecordingSheetBook& b) { b.onCall(id).fails(QString::fromUtf8(text)); };
}

struct Start
{
    QString fileName;
    std::int16_t fileType = 0;
    bool modified = false;
};

struct Outcome
{
    QString caption;
    QString fileName;
    std::int16_t fileType;
    QString panel1;
    QStringList history;
    bool ended = false;
};

struct FileCase
{
    const char* name;
    Start start;
    std::vector<Script> scripts;
    // An action's name, or "close" for closing the window.
    const char* command;
    std::vector<platform::MsgButton> answers;
    QStringList questions;
    QStringList calls;
    Outcome outcome;
};

const QString kOlder = QStringLiteral("/w/older.vwb");
const QString kUntitled = QStringLiteral("Calcora One");
const QString kSaveChanges = QStringLiteral("Confirm: Save Changes?");

QString saveAsCall(const char* pathIn, int typeIn)
{
    return QStringLiteral("call ShowSaveAsDialog(WideString \"\", &WideString \"%1\", &Smallint %2)")
        .arg(QString::fromUtf8(pathIn))
        .arg(typeIn);
}
QString writeCall(const char* path, int type)
{
    return QStringLiteral("call WriteWorkbook(WideString \"%1\", Smallint %2)").arg(QString::fromUtf8(path)).arg(type);
}
QString openCall(const char* pathIn)
{
    return QStringLiteral("call ShowOpenDialog(WideString \"\", Handle h, &WideString \"%1\")")
        .arg(QString::fromUtf8(pathIn));
}
QString readCall(const char* path, int typeIn)
{
    return QStringLiteral("call ReadWorkbook(WideString \"%1\", &Smallint %2)")
        .arg(QString::fromUtf8(path))
        .arg(typeIn);
}
// What a successful open does after the read.
QStringList openedAs(const char* tableName)
{
    return QStringList{QStringLiteral("put TableName(WideString \"%1\")").arg(QString::fromUtf8(tableName)),
                       "put ShowEditBar(WordBool -1)"}
           + kViewChecks + QStringList{"put Modified(WordBool 0)"};
}

using B = platform::MsgButton;

const std::vector<FileCase>& fileCases()
{
    static const std::vector<FileCase> cases = {
        // New and Close.
        {"new, not modified",
         {},
         {},
         "New1",
         {},
         {},
         QStringList{"get Modified"} + kNewDocument,
         {kUntitled, "", 0, "", {kOlder}}},
        {"new, modified untitled, No",
         {"", 0, true},
         {},
         "New1",
         {B::No},
         {kSaveChanges},
         QStringList{"get Modified"} + kNewDocument,
         {kUntitled, "", 0, "", {kOlder}}},
        {"new, modified untitled, Yes",
         {"", 0, true},
         {saveAsChooses("/w/new.vwb", 2)},
         "ToolButton4",
         {B::Yes},
         {kSaveChanges},
         QStringList{"get Modified", saveAsCall("", 0), writeCall("/w/new.vwb", 2)} + kNewDocument,
         {kUntitled, "", 2, "", {kOlder}}},
        {"close, modified named, Yes",
         {"/w/a.vwb", 1, true},
         {},
         "Close1",
         {B::Yes},
         {kSaveChanges},
         QStringList{"get Modified", writeCall("/w/a.vwb", 1)} + kNewDocument,
         {kUntitled, "", 1, "", {kOlder}}},
        {"new, save dialog cancelled",
         {"", 0, true},
         {cancels(did::ShowSaveAsDialog)},
         "New1",
         {B::Yes},
         {kSaveChanges},
         {"get Modified", saveAsCall("", 0)},
         {"Calcora One", "", 0, "Modified", {kOlder}}},
        {"new, write fails",
         {"/w/a.vwb", 1, true},
         {fails(did::WriteWorkbook, "Disk full")},
         "New1",
         {B::Yes},
         {kSaveChanges, "Calcora One: Disk full."},
         {"get Modified", writeCall("/w/a.vwb", 1)},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}}},

        // Open.
        {"open, not modified",
         {},
         {openChooses("/w/a.vwb"), readGives(3)},
         "Open1",
         {},
         {},
         QStringList{"get Modified", openCall(""), readCall("/w/a.vwb", 0)} + openedAs("a.vwb"),
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 3, "", {"/w/a.vwb", kOlder}}},
        {"open, modified untitled, Cancel",
         {"", 0, true},
         {},
         "ToolButton6",
         {B::Cancel},
         {"Confirm: Save changes to FBook1.vwb?"},
         {"get Modified"},
         {kUntitled, "", 0, "Modified", {kOlder}}},
        {"open, modified untitled, Yes",
         {"", 0, true},
         {saveAsChooses("/w/saved.vwb", 2), openChooses("/w/b.csv"), readGives(3)},
         "Open1",
         {B::Yes},
         {"Confirm: Save changes to FBook1.vwb?"},
         QStringList{"get Modified", "call PrepareForSave", saveAsCall("FBook1.vwb", 0), writeCall("/w/saved.vwb", 2),
                     openCall("/w/saved.vwb"), readCall("/w/b.csv", 2)}
             + openedAs("b.csv"),
         {"Calcora One  /w/b.csv", "/w/b.csv", 3, "", {"/w/b.csv", kOlder}}},
        {"open, modified named, No",
         {"/w/old.vwb", 1, true},
         {openChooses("C:\\data\\b.vwb"), readGives(1)},
         "Open1",
         {B::No},
         {"Confirm: Save changes to /w/old.vwb?"},
         QStringList{"get Modified", openCall("/w/old.vwb"), readCall("C:\\data\\b.vwb", 1)} + openedAs("b.vwb"),
         {"Calcora One  C:\\data\\b.vwb", "C:\\data\\b.vwb", 1, "", {"C:\\data\\b.vwb", kOlder}}},
        {"open dialog cancelled",
         {"/w/old.vwb", 1, false},
         {cancels(did::ShowOpenDialog)},
         "Open1",
         {},
         {},
         {"get Modified", openCall("/w/old.vwb")},
         {"Calcora One  /w/old.vwb", "/w/old.vwb", 1, "", {kOlder}}},
        {"open, read fails",
         {"/w/old.vwb", 1, false},
         {openChooses("/w/bad.vwb"), fails(did::ReadWorkbook, "/w/bad.vwb cannot be read: damaged")},
         "Open1",
         {},
         {"Calcora One: /w/bad.vwb cannot be read: damaged."},
         {"get Modified", openCall("/w/old.vwb"), readCall("/w/bad.vwb", 1)},
         {"Calcora One  /w/old.vwb", "/w/old.vwb", 1, "", {kOlder}}},

        // Save.
        {"save, not modified untitled",
         {},
         {},
         "SaveFile1",
         {},
         {"Information: There is nothing to save!"},
         {"get Modified"},
         {kUntitled, "", 0, "", {kOlder}}},
        {"save, modified untitled",
         {"", 0, true},
         {saveAsChooses("/w/new.vwb", 2)},
         "ToolButton7",
         {},
         {},
         {"get Modified", "call PrepareForSave", saveAsCall("", 0), writeCall("/w/new.vwb", 2),
          "put Modified(WordBool 0)"},
         {"Calcora One  /w/new.vwb", "/w/new.vwb", 2, "", {"/w/new.vwb", kOlder}}},
        {"save, modified named",
         {"/w/a.vwb", 1, true},
         {},
         "SaveFile1",
         {},
         {},
         {"get Modified", "call PrepareForSave", writeCall("/w/a.vwb", 1), "put Modified(WordBool 0)"},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "", {kOlder}}},
        {"save, write fails after the dialog",
         {"", 0, true},
         {saveAsChooses("/w/new.vwb", 2), fails(did::WriteWorkbook, "Disk full")},
         "SaveFile1",
         {},
         {"Calcora One: Disk full."},
         {"get Modified", "call PrepareForSave", saveAsCall("", 0), writeCall("/w/new.vwb", 2)},
         {kUntitled, "/w/new.vwb", 2, "Modified", {kOlder}}},
        {"save, dialog cancelled",
         {"", 0, true},
         {cancels(did::ShowSaveAsDialog)},
         "SaveFile1",
         {},
         {},
         {"get Modified", "call PrepareForSave", saveAsCall("", 0)},
         {kUntitled, "", 0, "Modified", {kOlder}}},

        // Save As.
        {"save as, not modified",
         {"/w/a.vwb", 1, false},
         {saveAsChooses("/w/b.csv", 3)},
         "SaveAs1",
         {},
         {},
         QStringList{saveAsCall("/w/a.vwb", 1), writeCall("/w/b.csv", 3), "put Modified(WordBool 0)"} + kRefreshStatus,
         {"Calcora One  /w/b.csv", "/w/b.csv", 3, "", {kOlder}}},
        {"save as, dialog cancelled",
         {"/w/a.vwb", 1, true},
         {cancels(did::ShowSaveAsDialog)},
         "SaveAs1",
         {},
         {},
         {saveAsCall("/w/a.vwb", 1)},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}}},

        // Exit.
        {"exit, modified named, Yes",
         {"/w/a.vwb", 1, true},
         {saveAsChooses("/w/a.vwb", 1)},
         "Exit1",
         {B::Yes},
         {kSaveChanges},
         {"get Modified", saveAsCall("/w/a.vwb", 1), writeCall("/w/a.vwb", 1), "call ReleaseWorkbook"},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}, true}},
        {"exit, modified, No",
         {"/w/a.vwb", 1, true},
         {},
         "Exit1",
         {B::No},
         {kSaveChanges},
         {"get Modified", "call ReleaseWorkbook"},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}, true}},
        {"exit, not modified, Yes",
         {},
         {},
         "Exit1",
         {B::Yes},
         {"Confirm: Are you sure you want to Exit?"},
         {"get Modified", "call ReleaseWorkbook"},
         {kUntitled, "", 0, "", {kOlder}, true}},
        {"exit, not modified, No",
         {},
         {},
         "Exit1",
         {B::No},
         {"Confirm: Are you sure you want to Exit?"},
         {"get Modified"},
         {kUntitled, "", 0, "", {kOlder}, false}},
        {"exit, write fails",
         {"/w/a.vwb", 1, true},
         {saveAsChooses("/w/a.vwb", 1), fails(did::WriteWorkbook, "Disk full")},
         "Exit1",
         {B::Yes},
         {kSaveChanges, "Calcora One: Disk full."},
         {"get Modified", saveAsCall("/w/a.vwb", 1), writeCall("/w/a.vwb", 1)},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}, false}},

        // Closing the window.
        {"close window, not modified",
         {"/w/a.vwb", 1, false},
         {},
         "close",
         {},
         {},
         {"get Modified"},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "", {kOlder}, true}},
        {"close window, modified, No",
         {"/w/a.vwb", 1, true},
         {},
         "close",
         {B::No},
         {kSaveChanges},
         {"get Modified", "call ReleaseWorkbook"},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}, true}},
        {"close window, modified named, Yes",
         {"/w/a.vwb", 1, true},
         {saveAsChooses("/w/c.vwb", 1)},
         "close",
         {B::Yes},
         {kSaveChanges},
         {"get Modified", "call PrepareForSave", saveAsCall("/w/a.vwb", 1), writeCall("/w/c.vwb", 1),
          "call ReleaseWorkbook"},
         {"Calcora One  /w/a.vwb", "/w/c.vwb", 1, "Modified", {kOlder}, true}},
        {"close window, write fails",
         {"/w/a.vwb", 1, true},
         {saveAsChooses("/w/a.vwb", 1), fails(did::WriteWorkbook, "Access denied")},
         "close",
         {B::Yes},
         {kSaveChanges, "Calcora One: Access denied."},
         {"get Modified", "call PrepareForSave", saveAsCall("/w/a.vwb", 1), writeCall("/w/a.vwb", 1)},
         {"Calcora One  /w/a.vwb", "/w/a.vwb", 1, "Modified", {kOlder}, false}},
    };
    return cases;
}

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileCommandTest : public CalcoraWindowTest, public ::testing::WithParamInterface<FileCase>
{};
class FileCommandDetails : public CalcoraWindowTest
{};

TEST_P(FileCommandTest, FollowsItsSteps)
{
    const FileCase& c = GetParam();
    start("/w/older.vwb\r\n");
    form->FFileName = c.start.fileName;
    form->FFileType = c.start.fileType;
    form->setWindowTitle(c.start.fileName.isEmpty() ? kUntitled : QStringLiteral("Calcora One  ") + c.start.fileName);
    setModified(c.start.modified);
    form->StatusBar1->setPanelText(1, c.start.modified ? QStringLiteral("Modified") : QString());
    for (const Script& s : c.scripts)
        s(*book);
    answers.assign(c.answers.begin(), c.answers.end());

    bool ended = false;
    if (QString::fromLatin1(c.command) == QLatin1String("close")) {
        ended = form->close();
    } else {
        QAction* a = form->action(QString::fromLatin1(c.command));
        ASSERT_NE(a, nullptr) << c.command;
        a->trigger();
        ended = form->terminateRequested();
    }

    EXPECT_EQ(questions(), c.questions);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(form->windowTitle(), c.outcome.caption);
    EXPECT_EQ(form->FFileName, c.outcome.fileName);
    EXPECT_EQ(form->FFileType, c.outcome.fileType);
    EXPECT_EQ(panel(1), c.outcome.panel1);
    EXPECT_EQ(history->entries(), c.outcome.history);
    EXPECT_EQ(ended, c.outcome.ended);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileCommandTest, ::testing::ValuesIn(fileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST_F(FileCommandDetails, QuestionsCarryTheirButtons)
{
    start();
    setModified(true);
    answers = {B::Cancel};
    form->OpenTest1Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, (std::vector<B>{B::Yes, B::No, B::Cancel}));
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Question);
    EXPECT_EQ(shown[0].defaultButton, B::Yes);
    EXPECT_EQ(shown[0].escapeButton, B::Cancel);

    shown.clear();
    answers = {B::No};
    form->Close1Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, (std::vector<B>{B::Yes, B::No}));
    EXPECT_EQ(shown[0].escapeButton, B::No);
}

TEST_F(FileCommandDetails, SaveAsNeverAddsToTheHistoryAndOpeningTwiceAddsTwice)
{
    start("");
    book->onCall(did::ShowOpenDialog).fill(2, Variant::string(QStringLiteral("/w/a.vwb")));
    form->action(QStringLiteral("Open1"))->trigger();
    form->action(QStringLiteral("Open1"))->trigger();
    book->onCall(did::ShowSaveAsDialog).fill(1, Variant::string(QStringLiteral("/w/b.vwb")));
    form->action(QStringLiteral("SaveAs1"))->trigger();
    EXPECT_EQ(history->entries(), (QStringList{"/w/a.vwb", "/w/a.vwb"}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(FileCommandDetails, FailedWriteKeepsTheChosenPathForTheNextSave)
{
    start();
    setModified(true);
    book->onCall(did::ShowSaveAsDialog).fill(1, Variant::string(QStringLiteral("/w/n.vwb"))).fill(2, Variant::int16(2));
    book->once(did::WriteWorkbook, sheet::dispatch::InvokeKind::Method).fails(QStringLiteral("Disk full"));
    form->action(QStringLiteral("SaveFile1"))->trigger();
    book->clearLog();
    shown.clear();
    form->action(QStringLiteral("SaveFile1"))->trigger();
    EXPECT_EQ(calls(), (QStringList{"get Modified", "call PrepareForSave", writeCall("/w/n.vwb", 2),
                                    "put Modified(WordBool 0)"}));
    EXPECT_TRUE(shown.empty());
}

// The command line: an existing file is read under the path exactly as
// written; anything else leaves the new workbook untitled.
struct CommandLineCase
{
    const char* name;
    QStringList arguments; // "%d" stands for the test's folder
    bool readFails;
    QStringList questions;
    QString fileName;
    std::int16_t fileType;
    bool read;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public CalcoraWindowTest, public ::testing::WithParamInterface<CommandLineCase>
{};

TEST_P(CommandLineTest, OpensTheFirstArgument)
{
    const CommandLineCase& c = GetParam();
    start();
    writeBytes(dir.filePath(QStringLiteral("book.vwb")), "x");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QStringList args;
    for (QString a : c.arguments)
        args << a.replace(QStringLiteral("%d"), dir.path());
    form->setCommandLine(args);
    book->onCall(did::ReadWorkbook).fill(1, Variant::int16(4));
    if (c.readFails)
        book->onCall(did::ReadWorkbook).fails(QStringLiteral("book.vwb cannot be read: not a workbook"));
    setModified(true);
    form->StatusBar1->setPanelText(1, QStringLiteral("Modified"));
    platform::Application::instance().guard([&] { form->FormShow(); });
    QDir::setCurrent(previous);

    QString expectedName = c.fileName;
    expectedName.replace(QStringLiteral("%d"), dir.path());
    EXPECT_EQ(questions(), c.questions);
    EXPECT_EQ(form->FFileName, expectedName);
    EXPECT_EQ(form->FFileType, c.fileType);
    EXPECT_EQ(form->windowTitle(), expectedName.isEmpty() ? kUntitled : QStringLiteral("Calcora One  ") + expectedName);
    EXPECT_TRUE(history->entries().isEmpty());
    if (c.read) {
        const QStringList expected = QStringList{readCall(qPrintable(expectedName), 0), "put ShowEditBar(WordBool -1)"}
                                     + kViewChecks + QStringList{"put Modified(WordBool 0)"};
        EXPECT_EQ(calls(), expected);
        EXPECT_EQ(panel(1), QString());
    } else if (!c.readFails) {
        EXPECT_TRUE(calls().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"absolute", {"%d/book.vwb", "ignored.vwb"}, false, {}, "%d/book.vwb", 4, true},
        CommandLineCase{"relative", {"book.vwb"}, false, {}, "book.vwb", 4, true},
        CommandLineCase{"missing", {"%d/none.vwb"}, false, {}, "", 0, false},
        CommandLineCase{"folder", {"%d"}, false, {}, "", 0, false},
        CommandLineCase{"none", {}, false, {}, "", 0, false},
        CommandLineCase{
            "unreadable", {"book.vwb"}, true, {"Calcora One: book.vwb cannot be read: not a workbook."}, "", 0, false}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(FileNamePart, CutsAfterEverySeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Data\\Book1.vwb", "Book1.vwb"}, {"/home/u/book.csv", "book.csv"}, {"A:book.vwb", "book.vwb"},
        {"plain.vwb", "plain.vwb"},           {"/w/dir\\x:y/z.vwb", "z.vwb"},   {"/w/", ""},
    };
    for (const auto& [path, part] : cases)
        EXPECT_EQ(fileNamePart(QString::fromLatin1(path)), QString::fromLatin1(part)) << path;
}

} // namespace
