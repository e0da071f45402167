// RenderToDC through invoke on a bitmap's device context: the block drawn
// scaled into the rectangle with its counts written back, counts below 1
// an empty white page without an error, and handles that name nothing
// refused.
#include "dispatch/sheet_book_control.h"
#include "model/workbook.h"
#include "tests/spreadsheet/dispatch/invoker.h"

#include "platform/device_context.h"

#include <gtest/gtest.h>

namespace sheet {
namespace {

using dispatch::Arg;
using dispatch::Variant;
namespace id = dispatch::id;

Arg i32(int v) { return Arg::in(Variant::int32(v)); }

class RenderToDCTest : public ::testing::Test
{
protected:
    // Draws rows × cols from row 1, column 1 into a fresh 300 × 200 bitmap;
    // the counts as written back.
    std::pair<int, int> render(int rows, int cols, int keepBackground = 0)
    {
        bitmap = platform::TBitmap();
        bitmap.setHeight(200);
        bitmap.setWidth(300);
        std::vector<Arg> args{Arg::in(Variant::handle(bitmap.canvasHandle())),
                              i32(0),
                              i32(0),
                              i32(300),
                              i32(200),
                              i32(1),
                              i32(1),
                              Arg::ref(Variant::int32(rows)),
                              Arg::ref(Variant::int32(cols)),
                              i32(1),
                              i32(1),
                              i32(0),
                              i32(keepBackground)};
        ctl.call(id::RenderToDC, args);
        return {*args[7].value.toInt32(), *args[8].value.toInt32()};
    }
    static int darkPixels(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    }

    dispatch::SheetBookControl control;
    dispatch::testing::Invoker ctl{control};
    platform::TBitmap bitmap;
};

TEST_F(RenderToDCTest, DrawsTheBlockAndWritesTheCountsBack)
{
    control.core().workbook().setText({0, 0, 0}, QStringLiteral("WWWWWW"));
    EXPECT_EQ(render(5, 3), std::make_pair(5, 3));
    EXPECT_GT(darkPixels(bitmap.image()), 20) << "the text is drawn";
    EXPECT_EQ(render(5, 20000), std::make_pair(5, kMaxCols)) << "no further than the sheet";
}

TEST_F(RenderToDCTest, CountsBelowOneDrawAnEmptyPage)
{
    control.core().workbook().setText({0, 0, 0}, QStringLiteral("WWWWWW"));
    for (const auto& [rows, cols] : {std::pair{0, 3}, {3, 0}, {-1, -1}}) {
        EXPECT_EQ(render(rows, cols), std::make_pair(std::max(rows, 0), std::max(cols, 0)));
        const QImage image = bitmap.image();
        EXPECT_EQ(darkPixels(image), 0) << rows << " " << cols;
        EXPECT_EQ(image.pixel(150, 100), qRgb(255, 255, 255));
    }
}

TEST_F(RenderToDCTest, RefusesAHandleThatNamesNoDeviceContext)
{
    for (std::uintptr_t handle : {std::uintptr_t(0), std::uintptr_t(0x1234)}) {
        std::vector<Arg> args{Arg::in(Variant::handle(handle)),
                              i32(0),
                              i32(0),
                              i32(10),
                              i32(10),
                              i32(1),
                              i32(1),
                              Arg::ref(Variant::int32(1)),
                              Arg::ref(Variant::int32(1)),
                              i32(1),
                              i32(1),
                              i32(0),
                              i32(0)};
        EXPECT_EQ(dispatch::testing::errorOf([&] { ctl.call(id::RenderToDC, args); }), dispatch::ErrorCode::Failed);
    }
    platform::HDC stale = 0;
    {
        platform::TBitmap gone;
        gone.setHeight(5);
        gone.setWidth(5);
        stale = gone.canvasHandle();
    }
    EXPECT_EQ(platform::painterOfDC(stale), nullptr);
}

} // namespace
} // namespace sheet
