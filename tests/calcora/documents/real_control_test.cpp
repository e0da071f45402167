// The windows on the real spreadsheet control: reading and writing real
// files, and the control's own failures reaching the user as the commands
// say they should.
#include "calcora/documents/history_form.h"
#include "calcora/shell/main_form.h"
#include "calcora/shell/status_bar.h"
#include "dispatch/sheet_book_factory.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RealControlTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm3> history;
    QStringList shown;

    void SetUp() override
    {
        platform::Application::instance().setTitle(QStringLiteral("Calcora One"));
        platform::setMessageAnswerer([this](const platform::MessageRequest& r) {
            shown << r.caption + QStringLiteral(": ") + r.text;
            return r.defaultButton;
        });
        write(QStringLiteral("CalList.dat"), "");
        form = std::make_unique<TForm1>(sheet::createSheetBookControl(nullptr));
        history = std::make_unique<TForm3>(*form, dir.filePath(QStringLiteral("CalList.dat")));
        form->Form3 = history.get();
    }
    void TearDown() override
    {
        history.reset();
        form.reset();
        platform::setMessageAnswerer(nullptr);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    void runFormShow(const QString& path)
    {
        form->setCommandLine({path});
        platform::Application::instance().guard([&] { form->FormShow(); });
    }
};

TEST_F(RealControlTest, CommandLineReadsAWorkbookAndSaveWritesItBack)
{
    const QString path = write(QStringLiteral("prices.csv"), "Tea,12\r\nBread,4.5\r\n");
    runFormShow(path);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Calcora One  ") + path);
    EXPECT_FALSE(bool(form->FBook1->Modified));

    form->FBook1->Formula = QStringLiteral("42");
    ASSERT_TRUE(bool(form->FBook1->Modified));
    form->action(QStringLiteral("SaveFile1"))->trigger();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_FALSE(bool(form->FBook1->Modified));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    EXPECT_TRUE(content.startsWith("42,12")) << content.toStdString();
}

TEST_F(RealControlTest, DamagedCommandLineFileShowsTheControlsReasonAndStaysUntitled)
{
    const QString path = write(QStringLiteral("broken.vwb"), QByteArray("\x01\x02 not a workbook", 18));
    runFormShow(path);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Calcora One: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(u'.'));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Calcora One"));
    EXPECT_TRUE(form->FFileName.isEmpty());
}

TEST_F(RealControlTest, EmptyHistoryEntryIsNotFound)
{
    history->insertAtTop(QString());
    history->ListBox1->item(0)->setSelected(true);
    history->Open->click();
    EXPECT_EQ(shown, QStringList{"Calcora One: Document not Found."});
    EXPECT_EQ(history->entries(), QStringList{QString()});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Calcora One"));
}

} // namespace
