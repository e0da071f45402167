// The listener structure for each size of range: single cells, bucketed
// blocks, column bands and the per-sheet list of huge ranges.
#include "formula/dependency_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sheet {
namespace {

std::vector<std::uint32_t> readers(const DependencyTracker& t, const CellAddress& at)
{
    std::vector<std::uint32_t> out;
    t.dependentsOf(at, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

TEST(DependencyTracker, FindsReadersOfEverySizeAndForgetsRemovedOnes)
{
    const std::vector<RangeAddress> ranges = {
        {0, 4, 2, 4, 2},                     // 1: C5
        {0, 0, 0, 99, 3},                    // 2: A1:D100, a few buckets
        {0, 0, 1, kMaxRows - 1, 1},          // 3: B:B, a column band
        {0, 7, 0, 7, kMaxCols - 1},          // 4: 8:8, a whole row
        {0, 0, 0, kMaxRows - 1, kMaxCols - 1}, // 5: the whole sheet
        {1, 4, 2, 4, 2},                     // 6: C5 on the second sheet
    };
    DependencyTracker t;
    for (std::uint32_t i = 0; i < ranges.size(); ++i)
        t.add(i + 1, ranges[i]);

    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(readers(t, {0, 4, 2}), (V{1, 2, 5}));
    EXPECT_EQ(readers(t, {0, 7, 1}), (V{2, 3, 4, 5}));
    EXPECT_EQ(readers(t, {0, 500000, 1}), (V{3, 5}));
    EXPECT_EQ(readers(t, {0, 7, 16000}), (V{4, 5}));
    EXPECT_EQ(readers(t, {0, 100, 3}), (V{5}));
    EXPECT_EQ(readers(t, {1, 4, 2}), (V{6}));
    EXPECT_EQ(readers(t, {1, 7, 1}), (V{}));

    for (std::uint32_t i = 0; i < ranges.size(); i += 2)
        t.remove(i + 1, ranges[i]);
    EXPECT_EQ(readers(t, {0, 4, 2}), (V{2}));
    EXPECT_EQ(readers(t, {0, 7, 1}), (V{2, 4}));
    EXPECT_EQ(readers(t, {0, 500000, 1}), (V{}));
    EXPECT_EQ(readers(t, {1, 4, 2}), (V{6}));
    t.remove(6, ranges[5]);
    t.remove(6, ranges[5]); // twice is harmless
    EXPECT_EQ(readers(t, {1, 4, 2}), (V{}));
}

TEST(DependencyTracker, OneFormulaReadingARangeTwiceKeepsTheOtherRegistration)
{
    DependencyTracker t;
    const RangeAddress r{0, 0, 0, 9, 0};
    t.add(7, r);
    t.add(7, r);
    t.remove(7, r);
    EXPECT_EQ(readers(t, {0, 5, 0}), (std::vector<std::uint32_t>{7}));
}

} // namespace
} // namespace sheet
