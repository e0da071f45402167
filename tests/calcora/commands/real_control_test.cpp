// The formatting commands on the real spreadsheet control: a selection
// change never raises an error box, whether or not the control has cell
// fonts yet, and the Bold toggle either makes the selection bold or says
// plainly that the control cannot.
#include "calcora/shell/main_form.h"
#include "dispatch/sheet_book_factory.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

TEST(FormattingOnTheRealControl, SelectionChangesStayQuietAndBoldEitherWorksOrSaysWhy)
{
    platform::Application::instance().setTitle(QStringLiteral("Calcora One"));
    QStringList shown;
    platform::setMessageAnswerer([&](const platform::MessageRequest& r) {
        shown << r.caption + QStringLiteral(": ") + r.text;
        return r.defaultButton;
    });
    {
        TForm1 form(sheet::createSheetBookControl(nullptr));
        for (int row = 1; row <= 3; ++row) {
            form.FBook1->SetActiveCell(row, 2);
            platform::Application::instance().guard([&] { form.FBook1SelChange(); });
        }
        EXPECT_EQ(shown, QStringList());

        form.action(QStringLiteral("btnBold"))->trigger();
        if (shown.isEmpty()) {
            form.ReadSelectionFont();
            EXPECT_NE(form.FCellFontBold, 0);
            EXPECT_TRUE(form.btnBold->isChecked());
        } else {
            EXPECT_EQ(shown, QStringList{"Calcora One: GetCellFont is not available yet."});
        }
    }
    platform::setMessageAnswerer(nullptr);
}

} // namespace
