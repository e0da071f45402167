// TfrmPreview, the Quick Preview window: created once at start-up, shown
// modally from the main window, hidden again on Close so that its paging
// state and orientation ticks carry over to the next showing. It measures
// how many columns and rows of the active sheet fit on an A4 page in the
// ticked orientation (in millimetres, from the control's margins, headings
// and sizes in twips) and has the control draw that block into a bitmap the
// size of the picture. The Print command reads its orientation ticks.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QStatusBar;
class QWidget;
class TForm1;
class TSheetBook;

namespace platform {
class TGlyphButton;
}

class TfrmPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPreview(TForm1* form1, QWidget* parent = nullptr);

    // Components.
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    platform::TGlyphButton* btnPageSetup = nullptr;
    platform::TGlyphButton* btnPrev = nullptr;
    platform::TGlyphButton* btnNext = nullptr;
    QCheckBox* chkPortrait = nullptr;
    QCheckBox* chkLandScape = nullptr;
    platform::TGlyphButton* btnPrint = nullptr;
    platform::TGlyphButton* btnClose = nullptr;
    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Paging state, one set per orientation.
    std::int32_t FPortraitStartRow = 1;
    std::int32_t FPortraitPageRows = 0;
    bool FPortraitRestart = true;
    std::int32_t FLandscapeStartRow = 1;
    std::int32_t FLandscapePageRows = 0;
    bool FLandscapeRestart = true;
    bool FUpPending = false;
    bool FDownPending = false;

    void FormCreate();
    void FormShow();
    void btnCloseClick();
    void btnPageSetupClick();
    void btnPrevClick();
    void btnNextClick();
    void chkPortraitClick();
    void chkLandScapeClick();
    void btnPrintClick();
    void DrawPreview();

    // What one page holds, for a page starting at startRow.
    struct PageMeasure
    {
        std::int32_t cols = 0;
        std::int32_t rows = 0;
    };
    PageMeasure measurePage(bool landscape, std::int32_t startRow);

    // Columns or rows from first whose summed sizes (twips, read through
    // size) do not exceed available millimetres. It reads no further than
    // last, so that sizes of 0 all the way cannot keep it going.
    static std::int32_t fitCount(const std::function<std::int16_t(std::int32_t)>& size, std::int32_t first,
                                 std::int32_t last, double available);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildPanel();
    TSheetBook& book() const;

    TForm1* Form1;
};
