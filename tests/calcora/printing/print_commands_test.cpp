// The main window's print commands on the recording control: the device
// mode handed over (A4 whatever the printer held, the preview's
// orientation, portrait with the preview never opened), the print area
// cleared before Print and set by Print selection, the dialogs, and the
// components that run each command.
#include "calcora/printing/preview_form.h"
#include "window_fixture.h"

#include "platform/printer.h"

#include <QCheckBox>

namespace {

namespace did = sheet::dispatch::id;

class PrintCommandsTest : public CalcoraWindowTest
{
protected:
    TfrmPreview* preview = nullptr;

    void startWithPreview()
    {
        start();
        preview = new TfrmPreview(form.get());
        form->frmPreview = preview;
        book->clearLog();
    }
    // The record behind the handle the last Print handed over.
    platform::DEVMODEA handedOver() const
    {
        for (auto it = book->calls().rbegin(); it != book->calls().rend(); ++it) {
            if (it->id == did::PrintDevMode) {
                const auto handle = platform::HGLOBAL(*it->args.back().value.toInt32());
                const platform::DEVMODEA* mode = platform::GlobalLock(handle);
                EXPECT_NE(mode, nullptr);
                platform::DEVMODEA copy = mode ? *mode : platform::DEVMODEA{};
                platform::GlobalUnlock(handle);
                return copy;
            }
        }
        ADD_FAILURE() << "no device mode was handed over";
        return {};
    }
    static void setPrinterPaper(std::int16_t paper)
    {
        QString device, driver, port;
        platform::HGLOBAL handle = 0;
        platform::Printer().getPrinter(device, driver, port, handle);
        platform::GlobalLock(handle)->dmPaperSize = paper;
        platform::GlobalUnlock(handle);
    }
};

TEST_F(PrintCommandsTest, EveryPrintComponentHandsOverA4AndThePreviewsOrientation)
{
    startWithPreview();
    form->action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(handedOver().dmOrientation, platform::DMORIENT_PORTRAIT) << "the preview never opened";
    EXPECT_EQ(handedOver().dmPaperSize, platform::DMPAPER_A4);

    preview->chkLandScape->click();
    for (const char* name : {"Print1", "ToolButton13", "Page1"}) {
        setPrinterPaper(platform::DMPAPER_LETTER); // as Print Setup may leave it
        book->clearLog();
        form->action(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(handedOver().dmOrientation, platform::DMORIENT_LANDSCAPE) << name;
        EXPECT_EQ(handedOver().dmPaperSize, platform::DMPAPER_A4) << name;
        ASSERT_EQ(calls().size(), 3) << name;
        EXPECT_EQ(calls().mid(1), (QStringList{"put PrintArea(WideString \"\")", "call PrintBook(WordBool -1)"}));
    }
    EXPECT_EQ(form->action(QStringLiteral("Print1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(form->action(QStringLiteral("ToolButton13"))->toolTip(), QStringLiteral("Print"));
    EXPECT_EQ(form->action(QStringLiteral("ToolButton13"))->statusTip(), QStringLiteral("Prints the whole Document."));
}

TEST_F(PrintCommandsTest, PrintSelectionSetsThePrintAreaAndPrintClearsIt)
{
    startWithPreview();
    form->action(QStringLiteral("Selection1"))->trigger();
    EXPECT_EQ(calls(), (QStringList{"call SetPrintAreaFromSelection", "call PrintBook(WordBool -1)"}))
        << "the device mode is not touched";
    book->clearLog();
    form->action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(calls().mid(1), (QStringList{"put PrintArea(WideString \"\")", "call PrintBook(WordBool -1)"}));
    book->clearLog();
    form->action(QStringLiteral("Selection1"))->trigger();
    EXPECT_EQ(calls().front(), QStringLiteral("call SetPrintAreaFromSelection"));
    EXPECT_EQ(form->action(QStringLiteral("Selection1"))->shortcut(), QKeySequence(QStringLiteral("F11")));
    EXPECT_EQ(form->action(QStringLiteral("Page1"))->shortcut(), QKeySequence(QStringLiteral("F12")));
}

TEST_F(PrintCommandsTest, TheSetupItemsCallTheControlsDialogsAndNothingElse)
{
    startWithPreview();
    form->action(QStringLiteral("PageSetup1"))->trigger();
    form->action(QStringLiteral("PrintSetup1"))->trigger();
    EXPECT_EQ(calls(), (QStringList{"call ShowPageSetupDialog", "call ShowPrintSetupDialog"}));
}

TEST_F(PrintCommandsTest, AnErrorOfTheControlGoesToTheErrorBox)
{
    startWithPreview();
    book->onCall(did::PrintBook).fails(QStringLiteral("The printer is out of paper"));
    form->action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(questions(), (QStringList{"Calcora One: The printer is out of paper."}));
}

} // namespace
