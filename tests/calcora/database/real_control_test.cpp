// The Database menu on the real control with an SQLite file: connect by
// choosing the file in the control's dialog, query by writing the statement
// in its query dialog, and find the result in the sheet.
#include "calcora/shell/main_form.h"
#include "dispatch/sheet_book_factory.h"
#include "modal_answer.h"
#include "odbc_fixture.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using velmora::test::answerNextModal;

class DatabaseOnTheRealControl : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("sales.sqlite"));
    QStringList shown;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        sheet::database::test::registerDrivers();
        sheet::database::test::makeSqlite(
            path, {QStringLiteral("CREATE TABLE sales(region TEXT, amount NUMERIC(10,2), sold DATE)"),
                   QStringLiteral("INSERT INTO sales VALUES('North', 1250.5, '2024-03-01')"),
                   QStringLiteral("INSERT INTO sales VALUES('South', NULL, '2024-03-02')")});
        platform::Application::instance().setTitle(QStringLiteral("Calcora One"));
        platform::setMessageAnswerer([this](const platform::MessageRequest& r) {
            shown << r.caption + QStringLiteral(": ") + r.text;
            return r.defaultButton;
        });
        form = std::make_unique<TForm1>(sheet::createSheetBookControl(nullptr));
    }
    void TearDown() override
    {
        form.reset();
        platform::setMessageAnswerer(nullptr);
    }
    QString cell(std::int32_t row, std::int32_t col)
    {
        form->FBook1->SetActiveCell(row, col);
        return form->FBook1->Formula;
    }
    void chooseFile(const QString& file)
    {
        answerNextModal<QDialog>([file](QDialog* d) {
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text().contains(QStringLiteral("SQLite")))
                    r->click();
            d->findChild<QLineEdit*>(QStringLiteral("file"))->setText(file);
            d->accept();
        });
    }
};

TEST_F(DatabaseOnTheRealControl, ConnectQueryAndDisconnect)
{
    chooseFile(path);
    form->action(QStringLiteral("ToolButton40"))->trigger();
    ASSERT_EQ(shown, QStringList());
    EXPECT_TRUE(form->btnQuery->isEnabled());

    answerNextModal<QDialog>([](QDialog* d) {
        d->findChild<QPlainTextEdit*>(QStringLiteral("statement"))
            ->setPlainText(QStringLiteral("SELECT region, amount, sold FROM sales ORDER BY region"));
        d->accept();
    });
    form->btnQuery->trigger();
    ASSERT_EQ(shown, QStringList());
    EXPECT_EQ(cell(1, 1), QStringLiteral("region"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("North"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("1250.5"));
    EXPECT_EQ(cell(3, 2), QString());
    EXPECT_TRUE(form->FBook1->Modified);

    form->Disconnect1->trigger();
    EXPECT_FALSE(form->btnQuery->isEnabled());
    ASSERT_EQ(shown, QStringList());
}

// A cancelled dialog raises nothing; a missing file shows the driver's
// message in the error box, and querying stays disabled.
TEST_F(DatabaseOnTheRealControl, CancelAndMissingFile)
{
    answerNextModal<QDialog>([](QDialog* d) { d->reject(); });
    form->action(QStringLiteral("Connect1"))->trigger();
    EXPECT_EQ(shown, QStringList());

    form->action(QStringLiteral("New1"))->trigger();
    chooseFile(dir.filePath(QStringLiteral("missing.sqlite")));
    form->action(QStringLiteral("Connect1"))->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Calcora One: The database file")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("[SQLite]")));
    EXPECT_FALSE(form->btnQuery->isEnabled());
}

} // namespace
