// The font cache and the commands built on it: the read into the cache with
// its whole points, the Bold, Italic and Underline toggles, the size box and
// the text colour, each as the exact calls the control sees.
#include "format_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

using sheet::dispatch::ErrorCode;

TEST_F(FormatTest, ReadingTheSelectionFontKeepsWholePointsAndEveryValue)
{
    start();
    // Twentieths of a point become whole points, truncated toward zero.
    const struct
    {
        std::int16_t twentieths;
        std::int16_t points;
    } sizes[] = {{210, 10}, {200, 10}, {219, 10}, {220, 11}, {19, 0}, {-210, -10}, {10000, 500}, {32767, 1638}};
    for (const auto& c : sizes) {
        selectionFont({"Times New Roman", c.twentieths, -1, 0, 1, -1, 0x0000ff, 0, -1});
        form->ReadSelectionFont();
        EXPECT_EQ(form->FCellFontSize, c.points) << c.twentieths;
    }
    EXPECT_EQ(form->FCellFontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(form->FCellFontColor, 0x0000ff);
    // Any non-zero flag counts as set and is cached as -1.
    EXPECT_EQ(form->FCellFontBold, -1);
    EXPECT_EQ(form->FCellFontItalic, 0);
    EXPECT_EQ(form->FCellFontUnderline, -1);
    EXPECT_EQ(form->FCellFontFlag6, -1);
    EXPECT_EQ(form->FCellFontFlag8, 0);
    EXPECT_EQ(form->FCellFontFlag9, -1);

    // The cache goes in as the nine places, in the record's order, and comes
    // back out unchanged by an apply: whole points, not multiplied back.
    book->clearLog();
    form->ReadSelectionFont();
    form->ApplySelectionFont();
    const FontRecord cached{"Times New Roman", 1638, -1, 0, -1, -1, 0x0000ff, 0, -1};
    EXPECT_EQ(calls(), (QStringList{readFont(cached), applyFont(cached)}));
}

TEST_F(FormatTest, AFreshWindowStartsWithAnEmptyCache)
{
    start();
    EXPECT_EQ(form->FCellFontName, QString());
    EXPECT_EQ(form->FCellFontSize, 0);
    EXPECT_EQ(form->FCellFontColor, 0);
    EXPECT_EQ(form->FCellFontBold, 0);
    EXPECT_EQ(form->FCellFontFlag9, 0);
    EXPECT_EQ(form->sedtSize->value(), 10);
}

// Which toggle, the selection's flag as read, the button's state before, and
// which component sent the command.
struct ToggleCase
{
    const char* sender;
    const char* button;
    std::int16_t FontRecord::*flag;
    std::int16_t read;
    bool pressedBefore;
    std::int16_t written;
};

TEST_F(FormatTest, TogglesFollowTheSelectionNotTheButton)
{
    const ToggleCase cases[] = {
        {"btnBold", "btnBold", &FontRecord::bold, -1, true, 0},
        {"btnBold", "btnBold", &FontRecord::bold, -1, false, 0},
        {"btnBold", "btnBold", &FontRecord::bold, 0, true, -1},
        {"btnBold", "btnBold", &FontRecord::bold, 0, false, -1},
        {"Bold1", "btnBold", &FontRecord::bold, 1, false, 0},
        {"Bold2", "btnBold", &FontRecord::bold, 0, true, -1},
        {"btnItalic", "btnItalic", &FontRecord::italic, 0, true, -1},
        {"Italic1", "btnItalic", &FontRecord::italic, -1, false, 0},
        {"Italic2", "btnItalic", &FontRecord::italic, 0, false, -1},
        {"btnUnderline", "btnUnderline", &FontRecord::underline, -1, true, 0},
        {"Underline1", "btnUnderline", &FontRecord::underline, 0, false, -1},
        {"Underline2", "btnUnderline", &FontRecord::underline, -1, true, 0},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.sender);
        start();
        // 10.5 points with every other value set: only the toggled flag and
        // the whole points change on the way back.
        FontRecord selection{"Arial", 210, 0, -1, 0, -1, 0x00c0ff, -1, 0};
        selection.*c.flag = c.read;
        selectionFont(selection);
        QAction* button = form->action(QString::fromLatin1(c.button));
        button->setChecked(c.pressedBefore);
        trigger(c.sender);

        FontRecord written = selection;
        written.size = 10;
        written.*c.flag = c.written;
        ASSERT_EQ(calls().size(), 2);
        EXPECT_TRUE(calls()[0].startsWith(QStringLiteral("call GetCellFont(")));
        EXPECT_EQ(calls()[1], applyFont(written));
        EXPECT_EQ(button->isChecked(), c.written != 0);
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(FormatTest, AFailingToggleStopsAtTheFailingCall)
{
    start();
    // The read fails: nothing is applied and the button shows what it did.
    form->btnBold->setChecked(true);
    book->onCall(did::GetCellFont).fails(QStringLiteral("GetCellFont is not available yet"), ErrorCode::NotAvailable);
    trigger("btnBold");
    EXPECT_EQ(questions(), QStringList{"Calcora One: GetCellFont is not available yet."});
    EXPECT_EQ(calls().size(), 1);
    EXPECT_TRUE(form->btnBold->isChecked());

    // The write fails: the cache and the button keep the toggled state.
    shown.clear();
    book->clearLog();
    book->onCall(did::GetCellFont) = {};
    selectionFont({"Arial", 200, 0});
    book->onCall(did::SetCellFont).fails(QStringLiteral("Protected cells"));
    trigger("btnItalic");
    EXPECT_EQ(questions(), QStringList{"Calcora One: Protected cells."});
    EXPECT_EQ(calls().size(), 2);
    EXPECT_EQ(form->FCellFontItalic, -1);
    EXPECT_TRUE(form->btnItalic->isChecked());
}

TEST_F(FormatTest, ShortcutsRunEachToggleOnce)
{
    start();
    form->show();
    QApplication::setActiveWindow(form.get());
    QWidget* grid = qobject_cast<QWidget*>(book->object());
    grid->setFocus();
    const struct
    {
        Qt::Key key;
        std::int16_t FontRecord::*flag;
    } cases[] = {{Qt::Key_B, &FontRecord::bold}, {Qt::Key_I, &FontRecord::italic}, {Qt::Key_U, &FontRecord::underline}};
    for (const auto& c : cases) {
        selectionFont({"Arial", 240});
        book->clearLog();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier);
        QApplication::sendEvent(grid, &press);
        FontRecord written{"Arial", 12};
        written.*c.flag = -1;
        ASSERT_EQ(calls().size(), 2) << c.key;
        EXPECT_EQ(calls()[1], applyFont(written));
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(FormatTest, SizeBoxAfterAFontDialogKeepsWhatTheDialogChose)
{
    start();
    form->show();
    QApplication::setActiveWindow(form.get());
    // The last refresh found bold Arial in red; each font dialog then changed
    // the selection without a selection change, and the cache follows it.
    selectionFont({"Arial", 140, -1, 0, 0, 0, 0x0000ff});
    book->raise(sheet::dispatch::event::OnSelChange);
    for (const char* dialog : {"DefaultFont1", "Text1"}) {
        selectionFont({"Courier New", 400});
        book->clearLog();
        trigger(dialog);
        ASSERT_EQ(calls().size(), 2) << dialog;
        EXPECT_TRUE(calls()[1].startsWith("call GetCellFont(")) << dialog;
        EXPECT_EQ(form->sedtSize->value(), 20) << dialog;
        EXPECT_FALSE(form->btnBold->isChecked()) << dialog;
        selectionFont({"Arial", 140, -1, 0, 0, 0, 0x0000ff});
        book->raise(sheet::dispatch::event::OnSelChange);
    }
    // A cancelled dialog changed nothing, so nothing is read.
    book->once(did::ShowFontDialog, sheet::dispatch::InvokeKind::Method)
        .fails(QStringLiteral("cancelled"), sheet::dispatch::ErrorCode::Cancelled);
    book->clearLog();
    trigger("Text1");
    EXPECT_EQ(calls(), QStringList{"call ShowFontDialog"});
    selectionFont({"Courier New", 400});
    trigger("Text1");
    book->clearLog();

    // Steps of 2 from the value shown, held to 6 and 500.
    const struct
    {
        int shown;
        int steps;
        int value;
    } cases[] = {{7, 1, 9}, {7, -1, 6}, {14, 1, 16}, {499, 1, 500}, {8, -3, 6}};
    for (const auto& c : cases) {
        {
            const QSignalBlocker quiet(form->sedtSize);
            form->sedtSize->setValue(c.shown);
        }
        book->clearLog();
        form->sedtSize->stepBy(c.steps);
        EXPECT_EQ(form->sedtSize->value(), c.value);
        EXPECT_EQ(form->FCellFontSize, c.value);
        const FontRecord applied{"Courier New", std::int16_t(c.value)};
        EXPECT_EQ(calls(), QStringList{applyFont(applied)}) << c.shown << " by " << c.steps;
        EXPECT_TRUE(qobject_cast<QWidget*>(book->object())->hasFocus());
    }

    // At the ends a step past the range changes nothing and applies nothing.
    for (const auto& [start, steps] : {std::pair{500, 1}, std::pair{6, -1}}) {
        {
            const QSignalBlocker quiet(form->sedtSize);
            form->sedtSize->setValue(start);
        }
        book->clearLog();
        form->sedtSize->stepBy(steps);
        EXPECT_EQ(form->sedtSize->value(), start);
        EXPECT_TRUE(calls().isEmpty());
    }
}

TEST_F(FormatTest, SizeBoxStepsWithTheArrowKeysButTakesNoTypedNumber)
{
    start();
    form->show();
    QApplication::setActiveWindow(form.get());
    form->sedtSize->setFocus();
    selectionFont({"Arial", 200});
    book->raise(sheet::dispatch::event::OnSelChange);
    book->clearLog();
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(form->sedtSize, &digit);
    EXPECT_EQ(form->sedtSize->value(), 10);
    EXPECT_TRUE(calls().isEmpty());

    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(form->sedtSize, &up);
    EXPECT_EQ(form->sedtSize->value(), 12);
    EXPECT_EQ(calls(), QStringList{applyFont({"Arial", 12})});
}

TEST_F(FormatTest, ASizeStepBeforeAnyRefreshReadsTheFontOnce)
{
    start();
    // The bold, red selection keeps its name, style and colour.
    selectionFont({"Arial", 240, -1, 0, 0, 0, 0x0000ff});
    form->sedtSize->stepBy(1);
    form->sedtSize->stepBy(1);
    EXPECT_EQ(calls(), (QStringList{readFont({""}), applyFont({"Arial", 12, -1, 0, 0, 0, 0x0000ff}),
                                    applyFont({"Arial", 14, -1, 0, 0, 0, 0x0000ff})}));
}

TEST_F(FormatTest, TextColourOpensOnTheDialogsLastColour)
{
    start();
    const TColor blue = TColor::rgb(0, 0, 255);
    const TColor green = TColor::rgb(0, 160, 0);
    // The selection's text is red throughout; the dialog never opens on it.
    const FontRecord red{"Arial", 200, 0, 0, 0, 0, 0x0000ff};
    selectionFont(red);

    const struct
    {
        std::optional<TColor> answer;
        std::uint32_t opensOn;
    } cases[] = {
        {std::nullopt, 0}, // black before any colour command, and Cancel
        {blue, 0},         {std::nullopt, blue.value}, {green, blue.value}, {green, green.value},
    };
    for (const auto& c : cases) {
        book->clearLog();
        colorShown.clear();
        colorAnswers = {c.answer};
        trigger("Colour1");
        ASSERT_EQ(colorShown.size(), 1u);
        EXPECT_EQ(colorShown[0].value, c.opensOn);
        QStringList expected{calls().value(0)};
        EXPECT_TRUE(expected[0].startsWith(QStringLiteral("call GetCellFont(")));
        if (c.answer) {
            FontRecord written{"Arial", 10};
            written.color = std::int32_t(c.answer->value);
            expected << applyFont(written);
            EXPECT_EQ(form->FCellFontColor, std::int32_t(c.answer->value));
        } else {
            // Cancel: the cache was refreshed all the same.
            EXPECT_EQ(form->FCellFontColor, 0x0000ff);
        }
        EXPECT_EQ(calls(), expected);
    }
    // The tool button is the same command.
    colorShown.clear();
    trigger("ToolButton3");
    EXPECT_EQ(colorShown.size(), 1u);
}

} // namespace
