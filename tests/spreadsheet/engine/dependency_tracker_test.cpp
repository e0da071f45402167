// The listener structure for each size of range: single cells, narrow
// blocks, whole columns, whole rows and the whole sheet, ranges shared by
// many formulas and ranges that grow down a column.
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
        {0, 4, 2, 4, 2},                       // 1: C5
        {0, 0, 0, 99, 3},                      // 2: A1:D100, four columns
        {0, 0, 1, kMaxRows - 1, 1},            // 3: B:B, a whole column
        {0, 7, 0, 7, kMaxCols - 1},            // 4: 8:8, a whole row
        {0, 0, 0, kMaxRows - 1, kMaxCols - 1}, // 5: the whole sheet
        {1, 4, 2, 4, 2},                       // 6: C5 on the second sheet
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

// Registrations of every size come and go at random; every cell asked
// about (the corners of what was registered and cells beside them) has the
// readers a brute-force scan of the live registrations finds.
TEST(DependencyTracker, AgreesWithAScanOfItsRegistrations)
{
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto randomRange = [&]() -> RangeAddress {
        const int sheet = pick(2), row = pick(3000), col = pick(40);
        switch (pick(4)) {
        case 0: return {sheet, row, col, row, col};
        case 1: return {sheet, row, col, row + pick(200), col + pick(20)};
        case 2: return {sheet, 0, col, kMaxRows - 1, col + pick(3)};
        default: return {sheet, row, 0, row, kMaxCols - 1};
        }
    };
    DependencyTracker t;
    std::vector<std::pair<std::uint32_t, RangeAddress>> live;
    for (int step = 0; step < 3000; ++step) {
        if (!live.empty() && pick(3) == 0) {
            const std::size_t i = std::size_t(pick(int(live.size())));
            t.remove(live[i].first, live[i].second);
            live[i] = live.back();
            live.pop_back();
        } else {
            live.emplace_back(std::uint32_t(pick(500)), randomRange());
            t.add(live.back().first, live.back().second);
        }
    }
    std::vector<CellAddress> probes;
    for (const auto& [f, r] : live)
        for (const CellAddress c : {CellAddress{r.sheet, r.row1, r.col1}, CellAddress{r.sheet, r.row2, r.col2}})
            for (const int d : {-1, 0, 1})
                probes.push_back({c.sheet, std::max(0, c.row + d), std::max(0, c.col - d)});
    for (const CellAddress& at : probes) {
        std::vector<std::uint32_t> want;
        for (const auto& [f, r] : live)
            if (r.contains(at))
                want.push_back(f);
        std::sort(want.begin(), want.end());
        want.erase(std::unique(want.begin(), want.end()), want.end());
        ASSERT_EQ(readers(t, at), want) << at.sheet << " " << at.row << " " << at.col;
    }
}

// Ranges shared by many formulas, running totals growing down a column and
// rolling windows, in numbers that make the dead entries pile up and be
// swept: after each phase every probe agrees with a scan of what is live.
TEST(DependencyTracker, SharedGrowingAndSweptRangesAgreeWithAScan)
{
    std::mt19937 rng(5);
    DependencyTracker t;
    std::vector<std::pair<std::uint32_t, RangeAddress>> live;
    std::uint32_t next = 0;
    auto add = [&](const RangeAddress& r) {
        live.emplace_back(next++, r);
        t.add(live.back().first, r);
    };
    auto check = [&](const char* phase) {
        for (int probe = 0; probe < 400; ++probe) {
            const CellAddress at{0, int(rng() % 3100), int(rng() % 8)};
            std::vector<std::uint32_t> want;
            for (const auto& [f, r] : live)
                if (r.contains(at))
                    want.push_back(f);
            std::sort(want.begin(), want.end());
            ASSERT_EQ(readers(t, at), want) << phase << " " << at.row << " " << at.col;
        }
    };
    for (int r = 0; r < 3000; ++r) {
        add({0, 0, 0, r, 0});               // SUM($A$1:A<r>)
        add({0, 0, 1, 2999, 1});            // one range read by every row
        add({0, r, 2, r + 9, 3});           // a rolling window two columns wide
        add({0, r / 2, 4, r / 2 + 100, 7}); // wider windows that overlap
    }
    check("added");
    // Most go, the shared range's readers too, so the dead are swept.
    std::shuffle(live.begin(), live.end(), rng);
    while (live.size() > 1500) {
        t.remove(live.back().first, live.back().second);
        live.pop_back();
    }
    check("removed");
    for (int r = 0; r < 500; ++r)
        add({0, 0, 0, r * 3, 0}); // some come back, into swept places
    check("added again");
}

std::vector<std::uint32_t> sortedFind(const CellListenerMap& map, std::uint64_t key)
{
    std::vector<std::uint32_t> got;
    map.find(key, got);
    std::sort(got.begin(), got.end());
    return got;
}

// Random additions and removals against std::multimap. Few distinct keys
// with many formulas each make long probe runs (where removal by shifting
// back can go wrong) and move keys into bags; a phase that mostly removes
// empties bags and shrinks them, and the next phase reuses them.
struct MapPhase
{
    int steps;
    int removeOneIn; // a removal every this many steps on average
};

TEST(CellListenerMap, MatchesAMultimapThroughGrowthAndRemovals)
{
    constexpr std::uint64_t kKeys = 300;
    std::mt19937 rng(3);
    CellListenerMap map;
    std::multimap<std::uint64_t, std::uint32_t> model;
    for (const MapPhase phase : {MapPhase{20000, 3}, MapPhase{30000, 1}, MapPhase{20000, 4}}) {
        for (int i = 0; i < phase.steps; ++i) {
            const std::uint64_t key = rng() % kKeys;
            const std::uint32_t formula = rng() % 50;
            if (phase.removeOneIn == 1 || rng() % phase.removeOneIn == 0) {
                bool inModel = false;
                const auto [b, e] = model.equal_range(key);
                for (auto it = b; it != e; ++it)
                    if (it->second == formula) {
                        model.erase(it);
                        inModel = true;
                        break;
                    }
                ASSERT_EQ(map.remove(key, formula), inModel);
            } else {
                map.add(key, formula);
                model.emplace(key, formula);
            }
        }
        ASSERT_EQ(map.size(), model.size());
        for (std::uint64_t key = 0; key < kKeys; ++key) {
            std::vector<std::uint32_t> want;
            const auto [b, e] = model.equal_range(key);
            for (auto it = b; it != e; ++it)
                want.push_back(it->second);
            std::sort(want.begin(), want.end());
            EXPECT_EQ(sortedFind(map, key), want) << "key " << key;
        }
    }
}

// A cell read by a whole column of formulas ($B$1 under copies) next to
// cells read by a few: its readers come and go in any order without
// disturbing the neighbours' pairs.
TEST(CellListenerMap, ACellWithManyReadersKeepsItsNeighboursApart)
{
    constexpr std::uint64_t kHot = 12345;
    constexpr std::uint32_t kReaders = 20000;
    CellListenerMap map;
    for (std::uint32_t f = 0; f < kReaders; ++f) {
        map.add(kHot, f);
        map.add(kHot + 1 + f, f);
    }
    std::vector<std::uint32_t> all(kReaders);
    for (std::uint32_t f = 0; f < kReaders; ++f)
        all[f] = f;
    EXPECT_EQ(sortedFind(map, kHot), all);
    EXPECT_EQ(sortedFind(map, kHot + 1 + 777), (std::vector<std::uint32_t>{777}));
    EXPECT_FALSE(map.remove(kHot, kReaders));

    // Removed in the order they came, all but the last few.
    for (std::uint32_t f = 0; f + 5 < kReaders; ++f)
        ASSERT_TRUE(map.remove(kHot, f));
    EXPECT_EQ(sortedFind(map, kHot), (std::vector<std::uint32_t>(all.end() - 5, all.end())));
    for (std::uint32_t f = kReaders - 5; f < kReaders; ++f)
        ASSERT_TRUE(map.remove(kHot, f));
    EXPECT_TRUE(sortedFind(map, kHot).empty());
    EXPECT_FALSE(map.remove(kHot, 0));
    EXPECT_EQ(map.size(), std::size_t(kReaders));

    // Readers come back and leave again.
    for (std::uint32_t f = 0; f < 100; ++f)
        map.add(kHot, f * 3);
    for (std::uint32_t f = 0; f < 100; f += 2)
        ASSERT_TRUE(map.remove(kHot, f * 3));
    std::vector<std::uint32_t> odd;
    for (std::uint32_t f = 1; f < 100; f += 2)
        odd.push_back(f * 3);
    EXPECT_EQ(sortedFind(map, kHot), odd);
    for (std::uint32_t f = 0; f < kReaders; ++f)
        ASSERT_EQ(sortedFind(map, kHot + 1 + f), (std::vector<std::uint32_t>{f}));
}

} // namespace
} // namespace sheet
