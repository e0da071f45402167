// The preview's fit count: columns or rows whose summed twips stay within
// the millimetres available, the one that overflows read but not counted,
// an exact fit counted, and a bound that ends it when every size is 0.
#include "calcora/printing/preview_form.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FitCount, CountsWhatFitsAndStopsAtTheSheetsEnd)
{
    const struct
    {
        const char* what;
        std::vector<std::int16_t> sizes; // from index 1; the last repeats
        double available;
        std::int32_t count;
        std::int32_t readUpTo; // the last index read
    } cases[] = {
        // 57 rows make 256.38 mm and 58 rows 260.88 mm of 297 - 2 x 19.05.
        {"57 rows of 255 twips", {255}, 297 - 19.05 - 19.05, 57, 58},
        {"exact fit is counted", {1000, 1000, 1000}, 3000 * 0.01763888, 3, 4},
        {"first column too wide", {20000, 100}, 100, 0, 1},
        {"headings leave a negative length", {100}, -1, -1, 0},
        {"sizes of 0 are counted", {0, 0, 500, 500}, 500 * 0.01763888, 3, 4},
        {"all zero ends at the sheet's last", {0}, 10, 16384, 16384},
    };
    for (const auto& c : cases) {
        std::int32_t lastRead = 0;
        const auto size = [&](std::int32_t index) {
            lastRead = index;
            return c.sizes[std::min<std::size_t>(std::size_t(index - 1), c.sizes.size() - 1)];
        };
        EXPECT_EQ(TfrmPreview::fitCount(size, 1, 16384, c.available), c.count) << c.what;
        EXPECT_EQ(lastRead, c.readUpTo) << c.what;
    }
}

} // namespace
