// The Quick Preview's page measurement and drawing: how many columns and
// rows fit on one A4 page in millimetres, the paging between pages, and the
// one RenderToDC that draws the page into the picture.
#include "calcora/printing/preview_form.h"

#include "calcora/shell/main_form.h"

#include "platform/device_context.h"
#include "platform/widgets/glyph_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMmPerTwip = 0.01763888;
constexpr double kA4Short = 210;
constexpr double kA4Long = 297;
// The sheet's last column and row: the fit count reads no size beyond them.
constexpr std::int32_t kLastColumn = 16384;
constexpr std::int32_t kLastRow = 1048576;

} // namespace

std::int32_t TfrmPreview::fitCount(const std::function<std::int16_t(std::int32_t)>& size, std::int32_t first,
                                   std::int32_t last, double available)
{
    std::int32_t sum = 0;
    double length = 0.0;
    std::int32_t count = 0;
    std::int32_t index = first;
    while (length <= available) {
        // Past the sheet's end nothing more can be laid out; the count
        // stands as if the next one had overflowed.
        if (index > last)
            return count;
        sum += std::int32_t(size(index));
        ++index;
        ++count;
        length = sum * kMmPerTwip;
    }
    return count - 1;
}

TfrmPreview::PageMeasure TfrmPreview::measurePage(bool landscape, std::int32_t startRow)
{
    TSheetBook& b = book();
    b.PrintLandscape = landscape;
    const double pageWidth = landscape ? kA4Long : kA4Short;
    const double pageHeight = landscape ? kA4Short : kA4Long;
    double width = pageWidth - double(b.PrintLeftMargin) * kMmPerInch - double(b.PrintRightMargin) * kMmPerInch;
    b.ColWidthUnits = 1;
    if (b.PrintRowHeading)
        width -= std::int16_t(b.HdrWidth) * kMmPerTwip;
    PageMeasure m;
    m.cols = fitCount([&b](std::int32_t col) { return b.ColWidthAt(col); }, 1, kLastColumn, width);
    double height = pageHeight - double(b.PrintTopMargin) * kMmPerInch - double(b.PrintBottomMargin) * kMmPerInch;
    if (b.PrintColHeading)
        height -= std::int16_t(b.HdrHeight) * kMmPerTwip;
    m.rows = fitCount([&b](std::int32_t row) { return b.RowHeightAt(row); }, startRow, kLastRow, height);
    return m;
}

void TfrmPreview::DrawPreview()
{
    const bool landscape = !chkPortrait->isChecked() && chkLandScape->isChecked();
    std::int32_t& startRow = landscape ? FLandscapeStartRow : FPortraitStartRow;
    std::int32_t& pageRows = landscape ? FLandscapePageRows : FPortraitPageRows;
    bool& restart = landscape ? FLandscapeRestart : FPortraitRestart;
    TSheetBook& b = book();

    PageMeasure m = measurePage(landscape, 1);
    const std::int32_t firstPageRows = m.rows;
    std::int32_t firstRow = 1;
    if (std::int32_t(b.LastRow) >= m.rows)
        btnNext->setEnabled(true);
    if (FUpPending) {
        startRow = firstPageRows + 1;
        pageRows = 0;
        btnPrev->setEnabled(false);
    }
    if (FDownPending) {
        if (restart) {
            startRow = firstPageRows + 1;
            restart = false;
        } else {
            startRow += pageRows;
        }
        firstRow = startRow;
        m.rows = measurePage(landscape, firstRow).rows;
        pageRows = m.rows;
    }
    const std::int32_t lastRow = b.LastRow;
    if (lastRow > m.rows)
        btnNext->setEnabled(true);
    if (lastRow <= firstRow)
        btnNext->setEnabled(false);
    FUpPending = false;
    FDownPending = false;

    platform::TBitmap bitmap;
    bitmap.setHeight(Image1->height());
    bitmap.setWidth(Image1->width());
    // A failing drawing still leaves what was drawn in the picture.
    struct Show
    {
        QLabel* image;
        platform::TBitmap& bitmap;
        ~Show() { image->setPixmap(QPixmap::fromImage(bitmap.image())); }
    } show{Image1, bitmap};
    std::int32_t rows = m.rows, cols = m.cols;
    b.RenderToDC(bitmap.canvasHandle(), 0, 0, Image1->width(), Image1->height(), firstRow, 1, rows, cols, 1, 1, 0, 0);
}
