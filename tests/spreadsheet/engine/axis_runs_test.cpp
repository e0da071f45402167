// Runs of per-row values against a plain array that holds every row: the
// same edits must leave the same values, with no two neighbouring runs
// alike, and visits must cover exactly what they are asked for. Rows that
// come in at the end when others are deleted continue the last row.
#include "model/axis_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace sheet {
namespace {

constexpr int kLimit = 40;

void expectSame(const AxisRuns<int>& runs, const std::vector<int>& plain, const char* after)
{
    for (int i = 0; i < kLimit; ++i)
        ASSERT_EQ(runs.get(i), plain[std::size_t(i)]) << "index " << i << " after " << after;
    std::size_t changes = 0;
    for (int i = 0; i < kLimit; ++i)
        changes += plain[std::size_t(i)] != (i == 0 ? runs.fallback() : plain[std::size_t(i) - 1]);
    EXPECT_EQ(runs.runCount(), changes) << "runs are not minimal after " << after;
    int next = 0;
    runs.forEachIn(0, kLimit - 1, [&](int first, int last, int v) {
        EXPECT_EQ(first, next);
        for (int i = first; i <= last; ++i)
            EXPECT_EQ(v, plain[std::size_t(i)]);
        next = last + 1;
    });
    EXPECT_EQ(next, kLimit);
}

TEST(AxisRuns, EditsMatchAPlainArray)
{
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    AxisRuns<int> runs(kLimit, 9);
    std::vector<int> plain(kLimit, 9);
    for (int step = 0; step < 3000; ++step) {
        const int a = pick(kLimit), b = std::min(kLimit - 1, a + pick(8)), value = 8 + pick(3);
        switch (pick(4)) {
        case 0:
            runs.set(a, b, value);
            std::fill(plain.begin() + a, plain.begin() + b + 1, value);
            expectSame(runs, plain, "set");
            break;
        case 1:
            runs.transform(a, b, [](int v) { return v == 9 ? 10 : v - 1; });
            for (int i = a; i <= b; ++i)
                plain[std::size_t(i)] = plain[std::size_t(i)] == 9 ? 10 : plain[std::size_t(i)] - 1;
            expectSame(runs, plain, "transform");
            break;
        case 2:
            runs.insert(a, b - a + 1);
            plain.insert(plain.begin() + a, std::size_t(b) - std::size_t(a) + 1, 9);
            plain.resize(kLimit);
            expectSame(runs, plain, "insert");
            break;
        default:
            runs.remove(a, b - a + 1);
            plain.erase(plain.begin() + a, plain.begin() + b + 1);
            plain.resize(kLimit, plain.back());
            expectSame(runs, plain, "remove");
            break;
        }
        if (HasFatalFailure())
            return;
    }
}

TEST(AxisRuns, VisitsCutRunsToTheSpanAndSkipTheFallback)
{
    AxisRuns<int> runs(kLimit, 0);
    runs.set(5, 9, 3);
    runs.set(30, kLimit + 10, 4); // past the limit is cut off
    std::vector<std::tuple<int, int, int>> seen;
    runs.forEachIn(7, 31, [&](int a, int b, int v) { seen.emplace_back(a, b, v); });
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{7, 9, 3}, {10, 29, 0}, {30, 31, 4}}));
    seen.clear();
    runs.forEachRun([&](int a, int b, int v) { seen.emplace_back(a, b, v); });
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{5, 9, 3}, {30, kLimit - 1, 4}}));
    runs.set(-5, kLimit * 2, 0);
    EXPECT_TRUE(runs.empty());
}

} // namespace
} // namespace sheet
