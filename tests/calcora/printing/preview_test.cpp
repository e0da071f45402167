// The Quick Preview on the recording control: the page measurement's calls
// in order, the paging sequence with 40 rows a page, Up, the orientation
// switches with their own paging state, Page Setup's reset, the 13
// arguments of RenderToDC, and its Print button running the Print command.
#include "calcora/printing/preview_form.h"
#include "window_fixture.h"

#include "platform/printer.h"
#include "platform/widgets/glyph_button.h"

#include <QCheckBox>
#include <QLabel>

namespace {

namespace did = sheet::dispatch::id;
using sheet::dispatch::InvokeKind;

class PreviewTest : public CalcoraWindowTest
{
protected:
    TfrmPreview* preview = nullptr; // owned by the main window

    // Rows of 360 twips: 40 of them on a portrait page with 0.75-inch
    // margins; the landscape page takes 27.
    void startPreview(std::int32_t lastRow)
    {
        start();
        preview = new TfrmPreview(form.get());
        form->frmPreview = preview;
        book->setProperty(did::PrintLeftMargin, Variant::real(0.75));
        book->setProperty(did::PrintRightMargin, Variant::real(0.75));
        book->setProperty(did::PrintTopMargin, Variant::real(0.75));
        book->setProperty(did::PrintBottomMargin, Variant::real(0.75));
        book->setProperty(did::PrintRowHeading, Variant::wordBool(false));
        book->setProperty(did::PrintColHeading, Variant::wordBool(false));
        book->setProperty(did::LastRow, Variant::int32(lastRow));
        book->on(did::ColWidthAt, InvokeKind::PropertyGet).returns(Variant::int16(1280));
        book->on(did::RowHeightAt, InvokeKind::PropertyGet).returns(Variant::int16(360));
        book->clearLog();
    }
    // First row, row count and column count of the last RenderToDC.
    std::tuple<int, int, int> lastPage() const
    {
        for (auto it = book->calls().rbegin(); it != book->calls().rend(); ++it)
            if (it->id == did::RenderToDC)
                return {*it->args[5].value.toInt32(), *it->args[7].value.toInt32(), *it->args[8].value.toInt32()};
        return {-1, -1, -1};
    }
    int firstRow() const { return std::get<0>(lastPage()); }
    bool upEnabled() const { return preview->btnPrev->isEnabled(); }
    bool downEnabled() const { return preview->btnNext->isEnabled(); }
};

TEST_F(PreviewTest, MeasuresInTheGivenOrderAndHandsRenderToDCItsThirteenArguments)
{
    startPreview(100);
    book->on(did::RowHeightAt, InvokeKind::PropertyGet).returns(Variant::int16(20000));
    book->on(did::ColWidthAt, InvokeKind::PropertyGet).returns(Variant::int16(20000));
    preview->DrawPreview();
    const QStringList log = calls();
    const QStringList expected = {
        "put PrintLandscape(WordBool 0)",
        "get PrintLeftMargin",
        "get PrintRightMargin",
        "put ColWidthUnits(Smallint 1)",
        "get PrintRowHeading",
        "get ColWidthAt(Integer 1)",
        "get PrintTopMargin",
        "get PrintBottomMargin",
        "get PrintColHeading",
        "get RowHeightAt(Integer 1)",
        "get LastRow",
    };
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.mid(0, expected.size()), expected);
    const QString w = QString::number(preview->Image1->width()), h = QString::number(preview->Image1->height());
    EXPECT_EQ(log.last(),
              QStringLiteral("call RenderToDC(Handle h, Integer 0, Integer 0, Integer %1, Integer %2, Integer 1, "
                             "Integer 1, &Integer 0, &Integer 0, Integer 1, Integer 1, Integer 0, Integer 0)")
                  .arg(w, h));
}

TEST_F(PreviewTest, HeadingsTakeTheirSizeFromTheRoom)
{
    startPreview(100);
    book->setProperty(did::PrintColHeading, Variant::wordBool(true));
    book->setProperty(did::HdrHeight, Variant::int16(360 * 5));
    book->setProperty(did::PrintRowHeading, Variant::wordBool(true));
    book->setProperty(did::HdrWidth, Variant::int16(1280 * 2));
    preview->DrawPreview();
    // 180 mm across holds 7 columns of 22.58 mm; headings leave 5.
    EXPECT_EQ(lastPage(), std::make_tuple(1, 35, 5));
}

TEST_F(PreviewTest, DownPagesThroughFortyRowsAtATimeAndUpReturnsToTheFirst)
{
    startPreview(100);
    preview->FormShow();
    EXPECT_EQ(lastPage(), std::make_tuple(1, 40, 7));
    EXPECT_TRUE(downEnabled());
    EXPECT_FALSE(upEnabled());
    for (int expected : {41, 81, 121}) {
        EXPECT_TRUE(downEnabled()) << expected;
        preview->btnNextClick();
        EXPECT_EQ(firstRow(), expected);
        EXPECT_TRUE(upEnabled());
    }
    EXPECT_FALSE(downEnabled()) << "only on the page from row 121 (100 <= 121)";

    preview->btnPrevClick();
    EXPECT_EQ(firstRow(), 1);
    EXPECT_FALSE(upEnabled());
    EXPECT_TRUE(downEnabled());
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 41) << "Up makes the next Down the second page";
}

TEST_F(PreviewTest, ASheetOfOneRowNeverEnablesDown)
{
    for (std::int32_t lastRow : {0, 1}) {
        startPreview(lastRow);
        preview->FormShow();
        EXPECT_FALSE(downEnabled()) << lastRow;
        preview->btnNextClick();
        EXPECT_FALSE(downEnabled()) << lastRow;
        history.reset();
        form.reset();
    }
}

TEST_F(PreviewTest, EachOrientationKeepsItsOwnPagingAndReshowingStartsAtTheFirstPage)
{
    startPreview(200);
    preview->FormShow();
    preview->btnNextClick();
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 81);

    preview->chkLandScape->click();
    EXPECT_TRUE(preview->chkLandScape->isChecked());
    EXPECT_FALSE(preview->chkPortrait->isChecked());
    EXPECT_EQ(lastPage(), std::make_tuple(1, 27, 11)) << "297 mm across, 210 mm down";
    EXPECT_FALSE(upEnabled());
    EXPECT_TRUE(downEnabled()) << "enabled again by the drawing";
    EXPECT_TRUE(calls().contains(QStringLiteral("put PrintLandscape(WordBool -1)")));
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 28);

    preview->chkLandScape->click();
    EXPECT_TRUE(preview->chkPortrait->isChecked());
    EXPECT_EQ(firstRow(), 1);
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 121) << "the portrait page last reached, plus its rows";

    preview->FormShow();
    EXPECT_EQ(firstRow(), 1);
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 161);
}

TEST_F(PreviewTest, PageSetupResetsBothOrientations)
{
    startPreview(500);
    preview->FormShow();
    for (int i = 0; i < 3; ++i)
        preview->btnNextClick();
    preview->chkLandScape->click();
    preview->btnNextClick();
    book->clearLog();
    preview->btnPageSetupClick();
    EXPECT_EQ(calls().front(), QStringLiteral("call ShowPageSetupDialog"));
    EXPECT_EQ(firstRow(), 1);
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 28);
    preview->chkPortrait->click();
    preview->btnNextClick();
    EXPECT_EQ(firstRow(), 41);
    EXPECT_EQ(preview->FLandscapeStartRow, 28);
}

TEST_F(PreviewTest, AFailingControlStillShowsWhatWasDrawn)
{
    startPreview(100);
    book->onCall(did::RenderToDC).fails(QStringLiteral("drawing failed"));
    EXPECT_THROW(preview->DrawPreview(), sheet::dispatch::DispatchError);
    EXPECT_FALSE(preview->Image1->pixmap().isNull());
}

TEST_F(PreviewTest, ThePrintButtonPrintsWithTheTickedOrientation)
{
    startPreview(100);
    preview->chkLandScape->click();
    book->clearLog();
    preview->btnPrint->click();
    const QStringList log = calls();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("put PrintDevMode(Integer ")));
    EXPECT_EQ(log.mid(1), (QStringList{"put PrintArea(WideString \"\")", "call PrintBook(WordBool -1)"}));
    const std::int32_t handle = *book->calls()[0].args.back().value.toInt32();
    const platform::DEVMODEA* mode = platform::GlobalLock(platform::HGLOBAL(handle));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmOrientation, platform::DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode->dmPaperSize, platform::DMPAPER_A4);
    platform::GlobalUnlock(platform::HGLOBAL(handle));
}

} // namespace
