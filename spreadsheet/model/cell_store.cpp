// Column blocks of the cell store: finding the block of a row, splitting a
// block when a cell of another kind lands inside it, merging neighbours of
// one kind, and moving blocks on structural edits.
#include "model/cell_store.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace sheet {

namespace {

// Copies rows [from, to) of a block (absolute rows) into a new block.
template <typename B>
B slice(const B& b, int from, int to)
{
    B part;
    part.start = from;
    part.kind = b.kind;
    const int off = from - b.start, len = to - from;
    if (b.kind == CellKind::Number)
        part.numbers.assign(b.numbers.begin() + off, b.numbers.begin() + off + len);
    else
        part.ids.assign(b.ids.begin() + off, b.ids.begin() + off + len);
    return part;
}

} // namespace

CellSlot CellStore::slotAt(const Block& b, int row)
{
    const int i = row - b.start;
    if (b.kind == CellKind::Number)
        return CellSlot::numberSlot(b.numbers[i]);
    return CellSlot::withId(b.kind, b.ids[i]);
}

CellSlot CellStore::get(int row, int col) const
{
    if (col < 0 || col >= int(columns_.size()))
        return {};
    const auto& blocks = columns_[col].blocks;
    auto it = std::upper_bound(blocks.begin(), blocks.end(), row, [](int r, const Block& b) { return r < b.start; });
    if (it == blocks.begin())
        return {};
    --it;
    return row < it->end() ? slotAt(*it, row) : CellSlot{};
}

void CellStore::eraseRows(Column& column, int from, int to)
{
    auto& blocks = column.blocks;
    std::vector<Block> replacement;
    auto first =
        std::upper_bound(blocks.begin(), blocks.end(), from, [](int r, const Block& b) { return r < b.start; });
    if (first != blocks.begin() && std::prev(first)->end() > from)
        --first;
    auto last = first;
    while (last != blocks.end() && last->start < to) {
        if (last->start < from)
            replacement.push_back(slice(*last, last->start, from));
        if (last->end() > to)
            replacement.push_back(slice(*last, to, last->end()));
        ++last;
    }
    if (first == last)
        return;
    const auto pos = blocks.erase(first, last) - blocks.begin();
    blocks.insert(blocks.begin() + pos, std::make_move_iterator(replacement.begin()),
                  std::make_move_iterator(replacement.end()));
}

void CellStore::mergeAround(Column& column, std::size_t index)
{
    auto& blocks = column.blocks;
    auto tryMerge = [&](std::size_t i) {
        if (i + 1 >= blocks.size())
            return false;
        Block& a = blocks[i];
        Block& b = blocks[i + 1];
        if (a.kind != b.kind || a.end() != b.start)
            return false;
        if (a.kind == CellKind::Number)
            a.numbers.insert(a.numbers.end(), b.numbers.begin(), b.numbers.end());
        else
            a.ids.insert(a.ids.end(), b.ids.begin(), b.ids.end());
        blocks.erase(blocks.begin() + i + 1);
        return true;
    };
    tryMerge(index);
    if (index > 0)
        tryMerge(index - 1);
}

void CellStore::set(int row, int col, const CellSlot& slot)
{
    if (slot.isEmpty()) {
        if (col < int(columns_.size()))
            eraseRows(columns_[col], row, row + 1);
        return;
    }
    if (col >= int(columns_.size()))
        columns_.resize(col + 1);
    auto& blocks = columns_[col].blocks;
    auto it = std::upper_bound(blocks.begin(), blocks.end(), row, [](int r, const Block& b) { return r < b.start; });
    if (it != blocks.begin() && row < std::prev(it)->end()) {
        Block& b = *std::prev(it);
        if (b.kind == slot.kind) {
            if (b.kind == CellKind::Number)
                b.numbers[row - b.start] = slot.number;
            else
                b.ids[row - b.start] = slot.id;
            return;
        }
        eraseRows(columns_[col], row, row + 1);
        it = std::upper_bound(blocks.begin(), blocks.end(), row, [](int r, const Block& b) { return r < b.start; });
    }
    auto put = [&](Block& b, bool atEnd) {
        if (b.kind == CellKind::Number) {
            if (atEnd)
                b.numbers.push_back(slot.number);
            else
                b.numbers.insert(b.numbers.begin(), slot.number);
        } else {
            if (atEnd)
                b.ids.push_back(slot.id);
            else
                b.ids.insert(b.ids.begin(), slot.id);
        }
    };
    std::size_t index = it - blocks.begin();
    if (index > 0 && blocks[index - 1].end() == row && blocks[index - 1].kind == slot.kind) {
        put(blocks[index - 1], true);
        mergeAround(columns_[col], index - 1);
        return;
    }
    if (index < blocks.size() && blocks[index].start == row + 1 && blocks[index].kind == slot.kind) {
        put(blocks[index], false);
        blocks[index].start = row;
        return;
    }
    Block b;
    b.start = row;
    b.kind = slot.kind;
    put(b, true);
    blocks.insert(blocks.begin() + index, std::move(b));
}

void CellStore::clear(int row1, int col1, int row2, int col2)
{
    for (int c = std::max(col1, 0); c <= col2 && c < int(columns_.size()); ++c)
        eraseRows(columns_[c], row1, row2 + 1);
}

void CellStore::forEachInColumn(const Column& column, int col, int row1, int row2, const Visitor& visit, bool& go) const
{
    const auto& blocks = column.blocks;
    auto it = std::upper_bound(blocks.begin(), blocks.end(), row1, [](int r, const Block& b) { return r < b.start; });
    if (it != blocks.begin() && std::prev(it)->end() > row1)
        --it;
    for (; go && it != blocks.end() && it->start <= row2; ++it) {
        const int from = std::max(row1, it->start), to = std::min(row2 + 1, it->end());
        for (int r = from; r < to && go; ++r)
            go = visit(r, col, slotAt(*it, r));
    }
}

void CellStore::forEach(int row1, int col1, int row2, int col2, const Visitor& visit) const
{
    bool go = true;
    for (int c = std::max(col1, 0); go && c <= col2 && c < int(columns_.size()); ++c)
        forEachInColumn(columns_[c], c, row1, row2, visit, go);
}

void CellStore::forEachByRow(int row1, int col1, int row2, int col2, const Visitor& visit) const
{
    const int lastCol = std::min(col2, int(columns_.size()) - 1);
    if (col1 == lastCol) {
        forEach(row1, col1, row2, col2, visit);
        return;
    }
    // One cursor per column; each round visits the lowest pending row.
    struct Cursor
    {
        int col;
        std::size_t block;
        int row;
    };
    std::vector<Cursor> cursors;
    for (int c = std::max(col1, 0); c <= lastCol; ++c) {
        const auto& blocks = columns_[c].blocks;
        auto it =
            std::upper_bound(blocks.begin(), blocks.end(), row1, [](int r, const Block& b) { return r < b.start; });
        if (it != blocks.begin() && std::prev(it)->end() > row1)
            --it;
        if (it != blocks.end())
            cursors.push_back({c, std::size_t(it - blocks.begin()), std::max(row1, it->start)});
    }
    while (true) {
        int row = std::numeric_limits<int>::max();
        for (const auto& cur : cursors)
            if (cur.block < columns_[cur.col].blocks.size())
                row = std::min(row, cur.row);
        if (row > row2)
            return;
        for (auto& cur : cursors) {
            const auto& blocks = columns_[cur.col].blocks;
            if (cur.block >= blocks.size() || cur.row != row)
                continue;
            if (!visit(row, cur.col, slotAt(blocks[cur.block], row)))
                return;
            if (++cur.row >= blocks[cur.block].end() && ++cur.block < blocks.size())
                cur.row = blocks[cur.block].start;
        }
    }
}

void CellStore::shiftRows(Column& column, int from, int delta)
{
    auto& blocks = column.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].start < from && blocks[i].end() > from) {
            Block right = slice(blocks[i], from, blocks[i].end());
            blocks[i] = slice(blocks[i], blocks[i].start, from);
            blocks.insert(blocks.begin() + i + 1, std::move(right));
        } else if (blocks[i].start >= from) {
            blocks[i].start += delta;
        }
    }
}

void CellStore::insertRows(int at, int count, int colFirst, int colLast)
{
    const int end = std::min<int>(colLast, int(columns_.size()) - 1);
    for (int c = std::max(colFirst, 0); c <= end; ++c) {
        shiftRows(columns_[c], at, count);
        eraseRows(columns_[c], kMaxRows, std::numeric_limits<int>::max());
    }
}

void CellStore::deleteRows(int at, int count, int colFirst, int colLast)
{
    const int end = std::min<int>(colLast, int(columns_.size()) - 1);
    for (int c = std::max(colFirst, 0); c <= end; ++c) {
        Column& column = columns_[c];
        eraseRows(column, at, at + count);
        shiftRows(column, at + count, -count);
        auto& blocks = column.blocks;
        auto it = std::lower_bound(blocks.begin(), blocks.end(), at, [](const Block& b, int r) { return b.start < r; });
        if (it != blocks.begin())
            mergeAround(column, std::size_t(it - blocks.begin()) - 1);
    }
}

void CellStore::insertColumns(int at, int count, int rowFirst, int rowLast)
{
    if (at >= int(columns_.size()))
        return;
    if (rowFirst <= 0 && rowLast >= kMaxRows - 1) {
        columns_.insert(columns_.begin() + at, count, Column{});
        if (int(columns_.size()) > kMaxCols)
            columns_.resize(kMaxCols);
        return;
    }
    moveBand(rowFirst, rowLast, at, count);
}

void CellStore::deleteColumns(int at, int count, int rowFirst, int rowLast)
{
    if (at >= int(columns_.size()))
        return;
    if (rowFirst <= 0 && rowLast >= kMaxRows - 1) {
        columns_.erase(columns_.begin() + at, columns_.begin() + std::min<int>(at + count, int(columns_.size())));
        return;
    }
    clear(rowFirst, at, rowLast, at + count - 1);
    moveBand(rowFirst, rowLast, at + count, -count);
}

// Cells of rows rowFirst to rowLast move sideways one by one: a band of rows
// cuts across every column, so no column moves as a whole.
void CellStore::moveBand(int rowFirst, int rowLast, int fromCol, int delta)
{
    std::vector<std::tuple<int, int, CellSlot>> moving;
    forEach(rowFirst, fromCol, rowLast, kMaxCols - 1, [&](int row, int col, const CellSlot& slot) {
        moving.emplace_back(row, col, slot);
        return true;
    });
    clear(rowFirst, fromCol, rowLast, kMaxCols - 1);
    for (const auto& [row, col, slot] : moving)
        if (col + delta < kMaxCols)
            set(row, col + delta, slot);
}

int CellStore::lastRow() const
{
    int last = -1;
    for (const auto& column : columns_)
        if (!column.blocks.empty())
            last = std::max(last, column.blocks.back().end() - 1);
    return last;
}

int CellStore::lastColumn() const
{
    for (int c = int(columns_.size()) - 1; c >= 0; --c)
        if (!columns_[c].blocks.empty())
            return c;
    return -1;
}

std::size_t CellStore::cellCount() const
{
    std::size_t n = 0;
    for (const auto& column : columns_)
        for (const auto& b : column.blocks)
            n += std::size_t(b.size());
    return n;
}

std::size_t CellStore::memoryBytes() const
{
    std::size_t bytes = columns_.capacity() * sizeof(Column);
    for (const auto& column : columns_) {
        bytes += column.blocks.capacity() * sizeof(Block);
        for (const auto& b : column.blocks)
            bytes += b.numbers.capacity() * sizeof(double) + b.ids.capacity() * sizeof(std::uint32_t);
    }
    return bytes;
}

} // namespace sheet
