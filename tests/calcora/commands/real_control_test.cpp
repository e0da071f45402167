// The formatting commands and the formula shortcuts on the real spreadsheet
// control: what the toggles, the size box, the colours, centring across
// cells, AutoSum and Random Number leave in the cells, read back through the
// control, and the selection change that shows it.
#include "calcora/shell/color_dialog.h"
#include "calcora/shell/main_form.h"
#include "dispatch/sheet_book_factory.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FormattingOnTheRealControl : public ::testing::Test
{
protected:
    QStringList shown;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        platform::Application::instance().setTitle(QStringLiteral("Calcora One"));
        platform::setMessageAnswerer([this](const platform::MessageRequest& r) {
            shown << r.caption + QStringLiteral(": ") + r.text;
            return r.defaultButton;
        });
        TColorDialog::setSeam([](TColor) { return std::optional<TColor>(TColor::rgb(255, 0, 0)); });
        form = std::make_unique<TForm1>(sheet::createSheetBookControl(nullptr));
    }
    void TearDown() override
    {
        form.reset();
        TColorDialog::setSeam(nullptr);
        platform::setMessageAnswerer(nullptr);
    }
    void select(std::int32_t row, std::int32_t col)
    {
        form->FBook1->SetActiveCell(row, col);
        platform::Application::instance().guard([&] { form->FBook1SelChange(); });
    }
};

TEST_F(FormattingOnTheRealControl, CommandsLeaveTheirFormatInTheCell)
{
    select(2, 2);
    form->action(QStringLiteral("btnBold"))->trigger();
    form->sedtSize->stepBy(2);
    form->action(QStringLiteral("ToolButton3"))->trigger();
    form->action(QStringLiteral("ToolButton2"))->trigger();
    form->action(QStringLiteral("btnCenterAcross"))->trigger();
    ASSERT_EQ(shown, QStringList());

    // Elsewhere, then back: the display follows the cell.
    select(5, 5);
    EXPECT_FALSE(form->btnBold->isChecked());
    const int plainSize = form->sedtSize->value();
    select(2, 2);
    EXPECT_TRUE(form->btnBold->isChecked());
    EXPECT_EQ(form->sedtSize->value(), plainSize + 4);
    EXPECT_EQ(form->FCellFontColor, std::int32_t(TColor::rgb(255, 0, 0).value));

    std::int16_t pattern = 0;
    std::int32_t first = 0, second = 0;
    form->FBook1->GetCellPattern(pattern, first, second);
    EXPECT_EQ(pattern, 1);
    EXPECT_EQ(first, std::int32_t(TColor::rgb(255, 0, 0).value));
    std::int16_t horizontal = 0, vertical = 0, orientation = 0;
    bool wrap = false;
    form->FBook1->GetCellAlignment(horizontal, wrap, vertical, orientation);
    EXPECT_EQ(horizontal, 7);
    EXPECT_EQ(shown, QStringList());
}

// The grid extends the selection with Shift and an arrow, as a user does;
// its keys go to the widget it hands its focus to.
void extendSelection(QObject* control, Qt::Key key, int steps)
{
    QWidget* grid = nullptr;
    for (QWidget* w : control->findChildren<QWidget*>())
        if (QByteArrayView(w->metaObject()->className()) == "sheet::view::GridView")
            grid = w;
    ASSERT_NE(grid, nullptr);
    QWidget* keys = grid->focusProxy() ? grid->focusProxy() : grid;
    for (int i = 0; i < steps; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        QCoreApplication::sendEvent(keys, &press);
    }
}

TEST_F(FormattingOnTheRealControl, AutoSumWritesATotalThatComputes)
{
    TSheetBook& book = *form->FBook1;
    for (int row = 2; row <= 6; ++row) {
        book.SetActiveCell(row, 2);
        book.Formula = QString::number(row * 10);
    }
    book.SetActiveCell(2, 2);
    extendSelection(form->FBook1->control().object(), Qt::Key_Down, 4);
    form->action(QStringLiteral("ToolButton21"))->trigger();
    ASSERT_EQ(shown, QStringList());
    std::int32_t row = 0, col = 0;
    book.GetActiveCell(row, col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(QString(book.Formula), QStringLiteral("SUM(B2:B6)"));

    // The value, as a CSV text of the sheet shows it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("total.csv"));
    book.WriteWorkbook(path, 2);
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[6].trimmed(), QByteArray(",200"));
}

TEST_F(FormattingOnTheRealControl, AutoSumOnTheLastRowReportsAndWritesNothing)
{
    TSheetBook& book = *form->FBook1;
    book.SetActiveCell(1048576, 3);
    book.Formula = QStringLiteral("5");
    form->action(QStringLiteral("Summation1"))->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Calcora One: Select Cells for Summation First.")});
    std::int32_t row = 0, col = 0;
    book.GetActiveCell(row, col);
    EXPECT_EQ(row, 1048576);
    EXPECT_EQ(QString(book.Formula), QStringLiteral("5"));
}

TEST_F(FormattingOnTheRealControl, RandomNumberStaysInTheActiveCell)
{
    TSheetBook& book = *form->FBook1;
    book.SetActiveCell(9, 4);
    form->action(QStringLiteral("Random1"))->trigger();
    std::int32_t row = 0, col = 0;
    book.GetActiveCell(row, col);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(QString(book.Formula), QStringLiteral("RAND()"));
    EXPECT_EQ(shown, QStringList());
}

} // namespace
