// The listener structure for each size of range: single cells, bucketed
// blocks, column bands and the per-sheet list of huge ranges.
#include "formula/cell_listener_map.h"
#include "formula/dependency_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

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

TEST(CellListenerMap, MatchesAMultimapThroughGrowthAndRemovals)
{
    // Few distinct keys with many formulas each make long probe runs, which
    // is where removal by shifting back can go wrong.
    std::mt19937 rng(3);
    CellListenerMap map;
    std::multimap<std::uint64_t, std::uint32_t> model;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t key = rng() % 300;
        const std::uint32_t formula = rng() % 50;
        if (rng() % 3 == 0) {
            map.remove(key, formula);
            const auto [b, e] = model.equal_range(key);
            for (auto it = b; it != e; ++it)
                if (it->second == formula) {
                    model.erase(it);
                    break;
                }
        } else {
            map.add(key, formula);
            model.emplace(key, formula);
        }
    }
    ASSERT_EQ(map.size(), model.size());
    for (std::uint64_t key = 0; key < 300; ++key) {
        std::vector<std::uint32_t> got;
        map.find(key, got);
        std::vector<std::uint32_t> want;
        const auto [b, e] = model.equal_range(key);
        for (auto it = b; it != e; ++it)
            want.push_back(it->second);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "key " << key;
    }
}

} // namespace
} // namespace sheet
