// A value for each of the rows (or columns) of a sheet, kept as runs of
// equal values: hiding a million rows, giving them one height or one
// format costs one run, and a banded pattern costs a run per band, never
// an entry per row in every column. Every index starts at the fallback
// value; runs with it are not stored. Inserted indices take the fallback,
// as inserted cells start empty; deleted ones take their values with them,
// and the indices that come in at the end continue the last one, so that
// rows hidden to the end of the sheet stay hidden to the end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <vector>

namespace sheet {

template <typename T>
class AxisRuns
{
public:
    explicit AxisRuns(int limit, T fallback = T{}) : limit_(limit), fallback_(fallback) {}

    int limit() const { return limit_; }
    T fallback() const { return fallback_; }

    T get(int i) const
    {
        const auto it = runs_.upper_bound(i);
        return it == runs_.begin() ? fallback_ : std::prev(it)->second;
    }

    void set(int first, int last, T value)
    {
        transform(first, last, [&](T) { return value; });
    }

    // Gives each index of first to last map(its value); map is called once
    // per run, not once per index.
    template <typename F>
    void transform(int first, int last, F&& map)
    {
        first = std::max(first, 0);
        last = std::min(last, limit_ - 1);
        if (first > last)
            return;
        const auto begin = split(first);
        const auto end = last + 1 < limit_ ? split(last + 1) : runs_.end();
        for (auto it = begin; it != end; ++it)
            it->second = map(it->second);
        tidy(begin, end);
    }

    // Calls visit(first, last, value) for the runs that cover first to last,
    // cut to that span, fallback runs included, in order.
    template <typename F>
    void forEachIn(int first, int last, F&& visit) const
    {
        first = std::max(first, 0);
        last = std::min(last, limit_ - 1);
        if (first > last)
            return;
        auto it = runs_.upper_bound(first);
        T value = it == runs_.begin() ? fallback_ : std::prev(it)->second;
        int start = first;
        for (; it != runs_.end() && it->first <= last; ++it) {
            if (it->second == value)
                continue;
            visit(start, it->first - 1, value);
            start = it->first;
            value = it->second;
        }
        visit(start, last, value);
    }

    // The runs whose value is not the fallback: visit(first, last, value).
    template <typename F>
    void forEachRun(F&& visit) const
    {
        for (auto it = runs_.begin(); it != runs_.end(); ++it) {
            if (it->second == fallback_)
                continue;
            const auto next = std::next(it);
            visit(it->first, next == runs_.end() ? limit_ - 1 : next->first - 1, it->second);
        }
    }

    void insert(int at, int count)
    {
        if (at < 0 || at >= limit_ || count <= 0)
            return;
        shift(split(at), count);
        runs_.emplace(at, fallback_);
        runs_.erase(runs_.lower_bound(limit_), runs_.end());
        tidy(runs_.lower_bound(at), runs_.lower_bound(at + count));
    }

    void remove(int at, int count)
    {
        if (at < 0 || at >= limit_ || count <= 0)
            return;
        const int end = std::min(at + count, limit_);
        const auto from = split(at);
        const auto to = end < limit_ ? split(end) : runs_.end();
        shift(runs_.erase(from, to), at - end);
        const auto it = runs_.lower_bound(at);
        tidy(it, it);
    }

    // True when every index holds the fallback.
    bool empty() const { return runs_.empty(); }
    std::size_t runCount() const { return runs_.size(); }
    // A map node carries three pointers and a colour besides its value.
    std::size_t memoryBytes() const { return runs_.size() * (sizeof(typename Runs::value_type) + 32); }

    friend bool operator==(const AxisRuns& a, const AxisRuns& b)
    {
        return a.limit_ == b.limit_ && a.fallback_ == b.fallback_ && a.runs_ == b.runs_;
    }

private:
    // A run lasts from its start to the next run's start (or the limit);
    // indices before the first run hold the fallback.
    using Runs = std::map<int, T>;

    // Makes a run start at i (splitting the one that covers it).
    typename Runs::iterator split(int i)
    {
        auto it = runs_.lower_bound(i);
        if (it != runs_.end() && it->first == i)
            return it;
        const T covering = it == runs_.begin() ? fallback_ : std::prev(it)->second;
        return runs_.emplace_hint(it, i, covering);
    }

    // Moves the starts of the runs from it on by delta, keeping their order.
    void shift(typename Runs::iterator it, int delta)
    {
        std::vector<std::pair<int, T>> moved(it, runs_.end());
        runs_.erase(it, runs_.end());
        for (auto& [start, value] : moved)
            runs_.emplace_hint(runs_.end(), start + delta, value);
    }

    // Drops the runs from first up to stop (stop included, unless it is the
    // end) that repeat the value before them.
    void tidy(typename Runs::iterator first, typename Runs::iterator stop)
    {
        T previous = first == runs_.begin() ? fallback_ : std::prev(first)->second;
        for (auto it = first; it != runs_.end();) {
            const bool last = it == stop;
            if (it->second == previous) {
                it = runs_.erase(it);
            } else {
                previous = it->second;
                ++it;
            }
            if (last)
                break;
        }
    }

    int limit_;
    T fallback_;
    Runs runs_;
};

} // namespace sheet
