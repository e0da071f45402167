// The formatting commands on the real spreadsheet control: what the toggles,
// the size box, the colours and centring across cells leave in the cells,
// read back through the control, and the selection change that shows it.
#include "calcora/shell/color_dialog.h"
#include "calcora/shell/main_form.h"
#include "dispatch/sheet_book_factory.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class FormattingOnTheRealControl : public ::testing::Test {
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

} // namespace
