// The window's two modes: the enabled state of every command after each step,
// and the hold of commands while a print job runs.
#include "contacta_fixture.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

const QByteArray kAlice = record({"Alice", "a@x", "1", "s", "t", "c", "b"});
const QByteArray kBob = record({"Bob", "b@x", "2", "s", "t", "c", "b"});

// One character per control, in this order: list visible, Display, New,
// Edit, Save, Delete, Cancel, Print, Print All, Exit, Send Mail, pop-up Edit.
QString states(const TMainForm& f)
{
    const bool on[] = {f.ListBox1->isVisible(),  f.btnDisplayAdd->isEnabled(), f.btnNewAdd->isEnabled(),
                       f.btnEdit->isEnabled(),   f.btnSave->isEnabled(),       f.btnDelete->isEnabled(),
                       f.btnCancel->isEnabled(), f.btnPrint->isEnabled(),      f.btnPrintAll->isEnabled(),
                       f.btnExit->isEnabled(),   f.btnSendMail->isEnabled(),   f.Edit1->isEnabled()};
    QString s;
    for (bool b : on)
        s += b ? u'1' : u'0';
    return s;
}

enum class Step
{
    Display,
    New,
    Edit,
    SaveYes,
    SaveNo,
    Cancel,
    Delete
};

struct Scenario
{
    const char* name;
    QByteArray file;
    std::vector<std::pair<Step, const char*>> steps; // each step and the states after it
    const char* atStart;
};

void run(ContactaTest& t, TMainForm& f, Step step, std::deque<platform::MsgButton>& answers)
{
    switch (step) {
    case Step::Display: f.btnDisplayAdd->click(); break;
    case Step::New: f.btnNewAdd->click(); break;
    case Step::Edit: f.btnEdit->click(); break;
    case Step::SaveYes:
        answers.push_back(platform::MsgButton::Yes);
        f.btnSave->click();
        break;
    case Step::SaveNo:
        answers.push_back(platform::MsgButton::No);
        f.btnSave->click();
        break;
    case Step::Cancel: f.btnCancel->click(); break;
    case Step::Delete: f.btnDelete->click(); break;
    }
    (void)t;
}

class WindowStates : public ContactaTest
{
public:
    void check(const Scenario& s)
    {
        start(s.file);
        EXPECT_EQ(states(*form), s.atStart) << s.name << " at start";
        int i = 0;
        for (const auto& [step, expected] : s.steps) {
            run(*this, *form, step, answers);
            EXPECT_EQ(states(*form), expected) << s.name << ", step " << i++;
        }
    }
};

TEST_F(WindowStates, EnabledStatesAfterEachStep)
{
    const Scenario scenarios[] = {
        {"display, new, save",
         kAlice + kBob,
         {{Step::Display, "111101111111"}, {Step::New, "000010100001"}, {Step::SaveYes, "111101111101"}},
         "111001111101"},
        {"edit, then save answered No",
         kAlice,
         {{Step::Display, "111101111111"}, {Step::Edit, "000010100000"}, {Step::SaveNo, "111101111101"}},
         "111001111101"},
        {"cancel on an empty list",
         "",
         {{Step::Cancel, "111101111101"}, {Step::New, "000010100001"}, {Step::Cancel, "111101111101"}},
         "111000111101"},
        {"deleting the last contact", kAlice, {{Step::Delete, "111000111101"}}, "111001111101"},
    };
    for (const Scenario& s : scenarios)
        check(s);
}

TEST_F(ContactaTest, StartSelectsTheFirstLineWithoutDisplayingIt)
{
    start(kBob + kAlice);
    EXPECT_EQ(form->ListBox1->selectedText(), "Alice, a@x, 1");
    EXPECT_EQ(boxes().first(), "Insert Name Here");
}

TEST_F(ContactaTest, NewClearsTheBoxesAndSaveNoKeepsTheText)
{
    start(kAlice);
    form->btnDisplayAdd->click();
    form->btnNewAdd->click();
    EXPECT_EQ(boxes(), QStringList({"Enter Name", "", "", "", "", "", ""}));
    form->edtName->setText("Typed");
    answers.push_back(platform::MsgButton::No);
    form->btnSave->click();
    EXPECT_EQ(shown.back().caption, "Confirm");
    EXPECT_EQ(shown.back().icon, platform::MsgIcon::Question);
    EXPECT_EQ(boxes().first(), "Typed");
    EXPECT_EQ(fileBytes(), kAlice);
}

TEST_F(ContactaTest, EditThenSaveAddsASecondLineForTheName)
{
    start(kAlice);
    form->btnDisplayAdd->click();
    form->btnEdit->click();
    form->edtTele->setText("999");
    form->btnSave->click();
    EXPECT_EQ(listLines(), QStringList({"Alice, a@x, 1", "Alice, a@x, 999"}));
    EXPECT_EQ(form->ListBox1->selectedText(), QString());
    form->btnDelete->click();
    EXPECT_EQ(shown.back().text, "No Selection Made for Deletion!");
}

TEST_F(ContactaTest, DisplayWithoutSelectionStillEnablesEditAndSendMail)
{
    start(kAlice);
    form->ListBox1->clearSelection();
    form->btnDisplayAdd->click();
    EXPECT_EQ(boxes().first(), "Insert Name Here");
    EXPECT_TRUE(form->btnEdit->isEnabled());
    EXPECT_TRUE(form->btnSendMail->isEnabled());
}

TEST_F(ContactaTest, HeldCommandsShowDisabledAndDoNothing)
{
    start(kAlice);
    {
        TMainForm::CommandHold hold(*form);
        EXPECT_FALSE(form->btnDisplayAdd->isEnabled());
        EXPECT_FALSE(form->btnDelete->isEnabled());
        EXPECT_FALSE(form->Print1->isEnabled());
        EXPECT_FALSE(form->CopyAddress1->isEnabled());
        EXPECT_TRUE(form->btnNewAdd->isEnabled());
        form->btnDisplayAddClick(form->ListBox1); // a double-click on the list
        form->btnDeleteClick();
        EXPECT_EQ(boxes().first(), "Insert Name Here");
        EXPECT_EQ(fileBytes(), kAlice);
        // A command that runs meanwhile still sets the states that show
        // once the hold ends.
        form->btnNewAdd->click();
        EXPECT_FALSE(form->btnSave->isEnabled());
    }
    EXPECT_EQ(states(*form), "000010100001");
    EXPECT_TRUE(form->Print1->isEnabled());
}

TEST_F(ContactaTest, ExitClosesWithoutWritingTheEntry)
{
    start(kAlice);
    form->btnNewAdd->click();
    form->edtName->setText("Unsaved");
    form->GlyphButton1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(fileBytes(), kAlice);
    EXPECT_TRUE(shown.empty());
}

// Placed after it was mapped, the window would stand wherever a window
// manager first put it, and Qt's idea of its place would be wrong.
TEST_F(ContactaTest, WindowIsCentredBeforeItIsShown)
{
    struct PositionAtShow : QObject
    {
        QPoint pos{-1, -1};
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                pos = static_cast<QWidget*>(o)->pos();
            return false;
        }
    } atShow;
    writeFile("");
    form = std::make_unique<TMainForm>();
    form->installEventFilter(&atShow);
    form->show();
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_EQ(atShow.pos, screen.center() - form->rect().center());
    EXPECT_EQ(form->pos(), atShow.pos);
}

// Typing the first letters of a name selects the first line that begins with
// them; the same letter again steps to the next such line.
TEST_F(ContactaTest, TypingSelectsTheFirstMatchingLine)
{
    QByteArray file;
    for (const char* n : {"Bob", "alice", "Albert", "Zed", "Carl"})
        file += record({n, "x", "1", "", "", "", ""});
    start(file);
    ASSERT_EQ(form->ListBox1->currentRow(), 0); // "Albert"
    const std::pair<const char*, const char*> cases[] = {
        {"al", "Albert"},  {"ali", "alice"}, {"AL", "Albert"}, {"aa", "alice"},
        {"aaa", "Albert"}, {"b", "Bob"},     {"q", "Bob"},     {"zed", "Zed"},
    };
    form->ListBox1->setFocus();
    for (const auto& [typed, name] : cases) {
        QTest::qWait(QApplication::keyboardInputInterval() + 50); // a new search
        QTest::keyClicks(form->ListBox1, typed);
        EXPECT_EQ(form->ListBox1->selectedText(), QString(name) + ", x, 1") << typed;
    }
}

} // namespace
