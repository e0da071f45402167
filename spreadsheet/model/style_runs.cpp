// Runs of style indices: splitting at range edges, merging equal
// neighbours, and moving runs with inserted and deleted rows and columns.
#include "model/style_runs.h"

#include "model/address.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace sheet {

std::uint32_t StyleRuns::at(const Runs& c, int row)
{
    auto it = std::upper_bound(c.begin(), c.end(), row, [](int r, const Run& run) { return r < run.start; });
    return it == c.begin() ? 0 : std::prev(it)->style;
}

std::size_t StyleRuns::split(Runs& c, int row)
{
    auto it = std::lower_bound(c.begin(), c.end(), row, [](const Run& run, int r) { return run.start < r; });
    if (it != c.end() && it->start == row)
        return std::size_t(it - c.begin());
    const std::uint32_t covering = it == c.begin() ? 0 : std::prev(it)->style;
    const auto inserted = c.insert(it, Run{row, covering});
    return std::size_t(inserted - c.begin());
}

void StyleRuns::tidy(Runs& c)
{
    // A run that repeats the index before it (0 before the first) adds
    // nothing.
    std::size_t out = 0;
    std::uint32_t previous = 0;
    for (const Run& run : c) {
        if (run.style == previous)
            continue;
        c[out++] = run;
        previous = run.style;
    }
    c.resize(out);
    if (c.empty())
        c.shrink_to_fit();
}

StyleRuns::Runs& StyleRuns::expand(Column& c)
{
    if (!c.isDense())
        return c.runs;
    Runs runs;
    std::uint32_t previous = 0;
    const std::size_t n = c.denseSize();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t id = c.denseAt(i);
        if (id != previous) {
            runs.push_back({c.base + int(i), id});
            previous = id;
        }
    }
    if (previous != 0)
        runs.push_back({c.base + int(n), 0});
    std::vector<std::uint8_t>().swap(c.dense8);
    std::vector<std::uint16_t>().swap(c.dense16);
    c.runs = std::move(runs);
    return c.runs;
}

void StyleRuns::compact(Column& c)
{
    Runs& runs = c.runs;
    if (runs.size() < 16 || runs.back().style != 0)
        return;
    std::uint32_t largest = 0;
    for (const Run& r : runs)
        largest = std::max(largest, r.style);
    if (largest > 0xFFFF)
        return;
    // The dense form pays one or two bytes a row, runs 8 bytes a change: it
    // wins when most rows start a run of their own.
    const int first = runs.front().start, end = runs.back().start;
    const std::size_t width = largest < 256 ? 1 : 2;
    if (std::size_t(end - first) * width * 2 > runs.size() * sizeof(Run))
        return;
    c.base = first;
    auto fill = [&](auto& dense) {
        dense.assign(std::size_t(end - first), 0);
        for (std::size_t i = 0; i + 1 < runs.size(); ++i)
            std::fill(dense.begin() + (runs[i].start - first), dense.begin() + (runs[i + 1].start - first),
                      typename std::decay_t<decltype(dense)>::value_type(runs[i].style));
    };
    if (width == 1)
        fill(c.dense8);
    else
        fill(c.dense16);
    Runs().swap(runs);
}

bool StyleRuns::changeDense(Column& c, int row1, int row2, const Mapping& map)
{
    if (!c.isDense() || row1 < c.base || row2 - c.base >= int(c.denseSize()))
        return false;
    // Each index is mapped once; all must fit the dense form before any
    // row changes.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mapped;
    auto lookup = [&](std::uint32_t id) {
        for (const auto& [from, to] : mapped)
            if (from == id)
                return to;
        const std::uint32_t to = map(id);
        mapped.emplace_back(id, to);
        return to;
    };
    std::uint32_t largest = 0;
    for (int r = row1; r <= row2; ++r)
        largest = std::max(largest, lookup(c.denseAt(std::size_t(r - c.base))));
    if (largest > 0xFFFF)
        return false;
    if (largest > 0xFF && !c.dense8.empty()) {
        c.dense16.assign(c.dense8.begin(), c.dense8.end());
        std::vector<std::uint8_t>().swap(c.dense8);
    }
    for (int r = row1; r <= row2; ++r) {
        const std::size_t i = std::size_t(r - c.base);
        if (c.dense8.empty())
            c.dense16[i] = std::uint16_t(lookup(c.dense16[i]));
        else
            c.dense8[i] = std::uint8_t(lookup(c.dense8[i]));
    }
    return true;
}

std::uint32_t StyleRuns::get(int row, int col) const
{
    if (col < 0 || col >= int(columns_.size()))
        return 0;
    const Column& c = columns_[std::size_t(col)];
    if (c.isDense())
        return row >= c.base && row - c.base < int(c.denseSize()) ? c.denseAt(std::size_t(row - c.base)) : 0;
    return at(c.runs, row);
}

void StyleRuns::appendRange(int col, int row1, int row2, std::uint32_t style)
{
    if (col < 0 || col >= kMaxCols || row1 < 0 || row2 < row1 || row2 >= kMaxRows)
        return;
    if (col >= int(columns_.size()))
        columns_.resize(std::size_t(col) + 1);
    Column& c = columns_[std::size_t(col)];
    Runs& runs = c.runs;
    const bool follows = !c.isDense() && (runs.empty() || (runs.back().style == 0 && runs.back().start <= row1));
    if (!follows) {
        setRange(row1, col, row2, col, style);
        return;
    }
    if (style == 0)
        return;
    if (!runs.empty() && runs.back().start == row1)
        runs.back().style = style;
    else
        runs.push_back({row1, style});
    if (runs.size() >= 2 && runs[runs.size() - 2].style == style)
        runs.pop_back(); // joins the run before it
    if (row2 + 1 < kMaxRows)
        runs.push_back({row2 + 1, 0});
}

void StyleRuns::finishLoading()
{
    for (Column& c : columns_) {
        if (c.isDense())
            continue;
        tidy(c.runs);
        compact(c);
    }
}

void StyleRuns::setRange(int row1, int col1, int row2, int col2, std::uint32_t style)
{
    transform(row1, col1, row2, col2, [style](std::uint32_t) { return style; });
}

void StyleRuns::transform(int row1, int col1, int row2, int col2, const Mapping& map)
{
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, kMaxRows - 1);
    col2 = std::min(col2, kMaxCols - 1);
    if (row1 > row2 || col1 > col2)
        return;
    // Columns untouched so far hold index 0 throughout: map it once for all.
    const std::uint32_t fromDefault = map(0);
    if (fromDefault != 0 && col2 >= int(columns_.size()))
        columns_.resize(std::size_t(col2) + 1);
    for (int col = col1; col <= col2 && col < int(columns_.size()); ++col) {
        Column& column = columns_[std::size_t(col)];
        if (column.empty() && fromDefault == 0)
            continue;
        if (changeDense(column, row1, row2, map))
            continue;
        Runs& c = expand(column);
        const std::size_t first = split(c, row1);
        const std::size_t last = row2 + 1 < kMaxRows ? split(c, row2 + 1) : c.size();
        for (std::size_t i = first; i < last; ++i)
            c[i].style = c[i].style == 0 ? fromDefault : map(c[i].style);
        tidy(c);
        compact(column);
    }
    while (!columns_.empty() && columns_.back().empty())
        columns_.pop_back();
}

void StyleRuns::forEachRun(const RunVisitor& visit) const
{
    for (std::size_t col = 0; col < columns_.size(); ++col) {
        const Column& column = columns_[col];
        if (column.isDense()) {
            const std::size_t n = column.denseSize();
            for (std::size_t i = 0; i < n;) {
                const std::uint32_t id = column.denseAt(i);
                std::size_t j = i + 1;
                while (j < n && column.denseAt(j) == id)
                    ++j;
                if (id != 0)
                    visit(int(col), column.base + int(i), column.base + int(j) - 1, id);
                i = j;
            }
            continue;
        }
        const Runs& c = column.runs;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (c[i].style == 0)
                continue;
            const int end = i + 1 < c.size() ? c[i + 1].start - 1 : kMaxRows - 1;
            visit(int(col), c[i].start, end, c[i].style);
        }
    }
}

void StyleRuns::insertRows(int at, int count)
{
    for (Column& column : columns_) {
        if (column.empty())
            continue;
        Runs& c = expand(column);
        // The inserted rows start unformatted, as inserted cells start empty.
        const std::size_t from = split(c, at);
        for (std::size_t i = from; i < c.size(); ++i)
            c[i].start += count;
        c.insert(c.begin() + std::ptrdiff_t(from), Run{at, 0});
        const std::size_t past = split(c, kMaxRows);
        c.erase(c.begin() + std::ptrdiff_t(past), c.end());
        tidy(c);
        compact(column);
    }
}

void StyleRuns::deleteRows(int at, int count)
{
    for (Column& column : columns_) {
        if (column.empty())
            continue;
        Runs& c = expand(column);
        const std::size_t from = split(c, at);
        const std::size_t to = split(c, std::min(at + count, kMaxRows));
        c.erase(c.begin() + std::ptrdiff_t(from), c.begin() + std::ptrdiff_t(to));
        for (std::size_t i = from; i < c.size(); ++i)
            c[i].start -= count;
        tidy(c);
        compact(column);
    }
}

void StyleRuns::insertColumns(int at, int count)
{
    if (at >= int(columns_.size()))
        return;
    columns_.insert(columns_.begin() + at, std::size_t(count), Column{});
    if (int(columns_.size()) > kMaxCols)
        columns_.resize(kMaxCols);
}

void StyleRuns::deleteColumns(int at, int count)
{
    if (at >= int(columns_.size()))
        return;
    columns_.erase(columns_.begin() + at, columns_.begin() + std::min<int>(at + count, int(columns_.size())));
    while (!columns_.empty() && columns_.back().empty())
        columns_.pop_back();
}

std::size_t StyleRuns::memoryBytes() const
{
    std::size_t bytes = columns_.capacity() * sizeof(Column);
    for (const Column& c : columns_)
        bytes += c.runs.capacity() * sizeof(Run) + c.dense8.capacity() + c.dense16.capacity() * sizeof(std::uint16_t);
    return bytes;
}

bool StyleRuns::empty() const { return columns_.empty(); }

StyleRuns::Saved StyleRuns::save(int col1, int col2) const
{
    Saved out;
    for (int c = std::max(col1, 0); c <= col2 && c < int(columns_.size()); ++c)
        if (!columns_[std::size_t(c)].empty())
            out.push_back({c, columns_[std::size_t(c)]});
    return out;
}

void StyleRuns::restore(int col1, int col2, const Saved& saved)
{
    for (int c = std::max(col1, 0); c <= col2 && c < int(columns_.size()); ++c)
        columns_[std::size_t(c)] = Column();
    for (const SavedColumn& s : saved) {
        if (s.col >= int(columns_.size()))
            columns_.resize(std::size_t(s.col) + 1);
        columns_[std::size_t(s.col)] = s.runs;
    }
    while (!columns_.empty() && columns_.back().empty())
        columns_.pop_back();
}

} // namespace sheet
