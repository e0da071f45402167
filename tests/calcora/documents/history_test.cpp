// The document history: its file byte for byte, loading and saving with
// the window, and the window's Open, Remove and Clear commands.
#include "window_fixture.h"

#include "calcora/documents/history_file.h"
#include "platform/safe_file.h"

#include <QPushButton>
#include <cerrno>

namespace did = sheet::dispatch::id;
using sheet::dispatch::Variant;
using B = platform::MsgButton;

namespace {

struct ParseCase
{
    const char* name;
    QByteArray bytes;
    QStringList entries;
};

TEST(HistoryFile, SplitsLinesAsTheFileRulesSay)
{
    const ParseCase cases[] = {
        {"CR LF", QByteArray("a\r\nb\r\n"), {"a", "b"}},
        {"lone CR", QByteArray("a\rb\r"), {"a", "b"}},
        {"lone LF", QByteArray("a\nb\n"), {"a", "b"}},
        {"LF then CR is two breaks", QByteArray("a\n\rb"), {"a", "", "b"}},
        {"last line without a break", QByteArray("a\r\nb"), {"a", "b"}},
        {"empty lines kept", QByteArray("a\r\n\r\n\nb\r\n"), {"a", "", "", "b"}},
        {"one empty line", QByteArray("\r\n"), {""}},
        {"empty file", QByteArray(""), {}},
        {"NUL ends the text", QByteArray("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}},
        {"Windows-1252", QByteArray("C:\\caf\xe9\\\x80.vwb\r\n"), {QStringLiteral("C:\\caf\u00e9\\\u20ac.vwb")}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(history::parse(c.bytes), c.entries) << c.name;
}

TEST(HistoryFile, WritesEveryEntryWithCrLf)
{
    EXPECT_EQ(history::format({}), QByteArray());
    EXPECT_EQ(history::format({"", QStringLiteral("C:\\caf\u00e9.vwb"), "/w/b.csv"}),
              QByteArray("\r\nC:\\caf\xe9.vwb\r\n/w/b.csv\r\n"));
}

class HistoryTest : public CalcoraWindowTest
{
protected:
    void select(const std::vector<int>& rows)
    {
        history->ListBox1->clearSelection();
        for (int r : rows)
            history->ListBox1->item(r)->setSelected(true);
    }
};

TEST_F(HistoryTest, LoadsAnyLineEndsAndSavesCrLfAtTheEnd)
{
    start(QByteArray("/w/a.vwb\n\n/w/b.vwb\r/w/c.vwb"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(history->entries(), (QStringList{"/w/a.vwb", "", "/w/b.vwb", "/w/c.vwb"}));
    history->insertAtTop(QStringLiteral("/w/new.vwb"));
    history.reset();
    EXPECT_EQ(readBytes(listPath), QByteArray("/w/new.vwb\r\n/w/a.vwb\r\n\r\n/w/b.vwb\r\n/w/c.vwb\r\n"));
}

TEST_F(HistoryTest, MissingFileIsReportedOnceAndWrittenAtTheEnd)
{
    start(QByteArray());
    EXPECT_EQ(questions(), QStringList{"Calcora One: File not Found!"});
    EXPECT_TRUE(history->entries().isEmpty());
    history.reset();
    EXPECT_EQ(readBytes(listPath), QByteArray(""));

    start(QByteArray());
    EXPECT_TRUE(shown.empty());
}

TEST_F(HistoryTest, FailedWriteAtTheEndShowsTheErrorAndKeepsTheOldFile)
{
    start(QByteArray("/w/a.vwb\r\n"));
    history->insertAtTop(QStringLiteral("/w/b.vwb"));
    platform::SafeFileWriter::setFailureHook([](qint64) { return ENOSPC; });
    history.reset();
    platform::SafeFileWriter::setFailureHook(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Calcora One"));
    // The text names the file, not only what went wrong.
    EXPECT_EQ(shown[0].text, QStringLiteral("The document history cannot be saved to %1: Disk full.").arg(listPath));
    EXPECT_EQ(readBytes(listPath), QByteArray("/w/a.vwb\r\n"));
}

TEST_F(HistoryTest, UnwritableFolderShowsTheError)
{
    listPath = dir.filePath(QStringLiteral("gone/CalList.dat"));
    start(QByteArray());
    shown.clear();
    history.reset();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The document history cannot be saved to %1: ").arg(listPath)))
        << shown[0].text.toStdString();
}

struct OpenCase
{
    const char* name;
    bool modified;
    std::vector<B> answers;
    std::vector<int> selected;
    bool readFails;
    QStringList questions;
    QStringList calls;
    QStringList list;
    QString fileName;
    std::int16_t fileType;
    bool closed;
};

const QString kA = QStringLiteral("/w/a.vwb");
const QString kB = QStringLiteral("C:\\Books\\b.vwb");
const QString kC = QStringLiteral("/w/c.vwb");

QStringList afterRead(const QStringList& tableName)
{
    return tableName + QStringList{"put ShowEditBar(WordBool -1)", "put Modified(WordBool 0)"};
}

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class HistoryOpenTest : public HistoryTest, public ::testing::WithParamInterface<OpenCase>
{};

TEST_P(HistoryOpenTest, OpensTheSelectedEntry)
{
    const OpenCase& c = GetParam();
    start(QByteArray("/w/a.vwb\r\nC:\\Books\\b.vwb\r\n/w/c.vwb\r\n"));
    form->FFileName = QStringLiteral("/w/old.vwb");
    form->FFileType = 1;
    form->setWindowTitle(QStringLiteral("Calcora One  /w/old.vwb"));
    form->StatusBar1->setPanelText(1, QStringLiteral("Modified"));
    setModified(c.modified);
    book->onCall(did::ReadWorkbook).fill(1, Variant::int16(5));
    if (c.readFails)
        book->onCall(did::ReadWorkbook).fails(QStringLiteral("C:\\Books\\b.vwb does not exist"));
    answers.assign(c.answers.begin(), c.answers.end());
    select(c.selected);

    history->Open->click();

    EXPECT_EQ(questions(), c.questions);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(history->entries(), c.list);
    EXPECT_EQ(form->FFileName, c.fileName);
    EXPECT_EQ(form->FFileType, c.fileType);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Calcora One  ") + c.fileName);
    EXPECT_EQ(history->result() == QDialog::Accepted, c.closed);
    if (c.closed) {
        EXPECT_EQ(panel(1), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryOpenTest,
    ::testing::Values(
        OpenCase{"second_entry",
                 false,
                 {},
                 {1},
                 false,
                 {},
                 QStringList{"get Modified", "call ReadWorkbook(WideString \"C:\\Books\\b.vwb\", &Smallint 1)"}
                     + afterRead({"put TableName(WideString \"b.vwb\")"}),
                 {kB, kA, kC},
                 kB,
                 5,
                 true},
        OpenCase{"read_fails",
                 false,
                 {},
                 {1},
                 true,
                 {"Calcora One: Document not Found."},
                 QStringList{"get Modified", "call ReadWorkbook(WideString \"C:\\Books\\b.vwb\", &Smallint 1)"}
                     + afterRead({}),
                 {kB, kA, kC},
                 "/w/old.vwb",
                 1,
                 true},
        OpenCase{"two_selected_opens_the_first",
                 false,
                 {},
                 {1, 2},
                 false,
                 {},
                 QStringList{"get Modified", "call ReadWorkbook(WideString \"C:\\Books\\b.vwb\", &Smallint 1)"}
                     + afterRead({"put TableName(WideString \"b.vwb\")"}),
                 {kB, kA, kC},
                 kB,
                 5,
                 true},
        OpenCase{"nothing_selected", false, {}, {}, false, {}, {"get Modified"}, {kA, kB, kC}, "/w/old.vwb", 1, false},
        OpenCase{"modified_cancel",
                 true,
                 {B::Cancel},
                 {2},
                 false,
                 {"Confirm: Save changes to /w/old.vwb?"},
                 {"get Modified"},
                 {kA, kB, kC},
                 "/w/old.vwb",
                 1,
                 false},
        OpenCase{"modified_yes_saves_first",
                 true,
                 {B::Yes},
                 {2},
                 false,
                 {"Confirm: Save changes to /w/old.vwb?"},
                 QStringList{"get Modified", "call PrepareForSave",
                             "call WriteWorkbook(WideString \"/w/old.vwb\", Smallint 1)",
                             "call ReadWorkbook(WideString \"/w/c.vwb\", &Smallint 1)"}
                     + afterRead({"put TableName(WideString \"c.vwb\")"}),
                 {kC, kA, kB},
                 kC,
                 5,
                 true}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, DoubleClickOpens)
{
    start(QByteArray("/w/a.vwb\r\n/w/c.vwb\r\n"));
    select({1});
    emit history->ListBox1->itemDoubleClicked(history->ListBox1->item(1));
    EXPECT_EQ(form->FFileName, kC);
    EXPECT_EQ(history->entries(), (QStringList{kC, kA}));
}

TEST_F(HistoryTest, RemoveAsksAndDropsOnlyTheSelection)
{
    start(QByteArray("/w/a.vwb\r\nC:\\Books\\b.vwb\r\n/w/c.vwb\r\n"));
    const struct
    {
        std::vector<int> selected;
        B answer;
        QStringList list;
    } steps[] = {
        {{0, 2}, B::No, {kA, kB, kC}},
        {{}, B::Yes, {kA, kB, kC}},
        {{0, 2}, B::Yes, {kB}},
    };
    for (const auto& s : steps) {
        select(s.selected);
        shown.clear();
        answers = {s.answer};
        history->Delete->click();
        EXPECT_EQ(questions(), QStringList{"Confirm: Delete Selected Document(s)?"});
        EXPECT_EQ(shown.at(0).escapeButton, B::No);
        EXPECT_EQ(history->entries(), s.list);
    }
    EXPECT_TRUE(book->log().isEmpty());
}

TEST_F(HistoryTest, ClearAsksFirst)
{
    start(QByteArray("/w/a.vwb\r\n/w/c.vwb\r\n"));
    answers = {B::No};
    history->Button1->click();
    EXPECT_EQ(history->entries(), (QStringList{kA, kC}));
    answers = {B::Yes};
    history->Button1->click();
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_EQ(questions(), (QStringList{"Confirm: Clear All of List?", "Confirm: Clear All of List?"}));
}

TEST_F(HistoryTest, WindowKeepsItsLayout)
{
    start();
    EXPECT_EQ(history->size(), QSize(462, 291));
    EXPECT_EQ(history->ListBox1->geometry(), QRect(13, 39, 436, 209));
    const std::pair<QPushButton*, QRect> buttons[] = {
        {history->Button1, {13, 260, 85, 22}},
        {history->Delete, {112, 260, 130, 22}},
        {history->Open, {319, 260, 59, 22}},
        {history->btntoe, {390, 260, 59, 22}},
    };
    for (const auto& [b, r] : buttons) {
        EXPECT_EQ(b->geometry(), r) << b->text().toStdString();
        EXPECT_FALSE(b->autoDefault());
    }
    history->insertAtTop(kA);
    EXPECT_EQ(history->ListBox1->sizeHintForRow(0), 17);
}

} // namespace
