// The sort order of cell values (sort_order.h).
#include "model/sort_order.h"

#include "model/text_collation.h"

#include <QHash>
#include <algorithm>

namespace sheet {

SortValue SortValue::of(const Value& v)
{
    SortValue s;
    switch (v.type()) {
    case Value::Type::Empty: s.rank = Empty; break;
    case Value::Type::Number:
        s.rank = Number;
        s.number = v.asNumber();
        break;
    case Value::Type::Text:
        s.rank = Text;
        s.text = v.asText();
        break;
    case Value::Type::Boolean:
        s.rank = Boolean;
        s.number = v.asBoolean() ? 1 : 0;
        break;
    case Value::Type::Error: s.rank = Error; break;
    }
    return s;
}

namespace {

// Texts the collation finds equal differ at most in case here: the first
// place they differ decides, lower case first.
int compareCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i].isLower() && !b[i].isLower() ? -1 : (b[i].isLower() && !a[i].isLower() ? 1 : 0);
    return 0;
}

int ascending(const SortValue& a, const SortValue& b, bool caseSensitive)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    switch (a.rank) {
    case SortValue::Number:
    case SortValue::Boolean: return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case SortValue::Text: {
        if (a.ranked && b.ranked)
            return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        const int c = compareTexts(a.text, b.text);
        return c != 0 || !caseSensitive ? c : compareCase(a.text, b.text);
    }
    case SortValue::Error:
    case SortValue::Empty: return 0;
    }
    return 0;
}

} // namespace

void rankTexts(std::vector<SortValue>& keys, std::size_t first, std::size_t stride, bool caseSensitive)
{
    QHash<QString, std::size_t> index; // text to its place in distinct
    std::vector<const SortValue*> distinct;
    for (std::size_t i = first; i < keys.size(); i += stride)
        if (keys[i].rank == SortValue::Text && !index.contains(keys[i].text)) {
            index.insert(keys[i].text, distinct.size());
            distinct.push_back(&keys[i]);
        }
    std::vector<std::size_t> order(distinct.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ascending(*distinct[a], *distinct[b], caseSensitive) < 0; });
    std::vector<double> place(distinct.size());
    double next = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && ascending(*distinct[order[i - 1]], *distinct[order[i]], caseSensitive) != 0)
            ++next;
        place[order[i]] = next;
    }
    for (std::size_t i = first; i < keys.size(); i += stride)
        if (keys[i].rank == SortValue::Text) {
            keys[i].number = place[index.value(keys[i].text)];
            keys[i].ranked = true;
        }
}

int compareForSort(const SortValue& a, const SortValue& b, bool descending, bool caseSensitive)
{
    const bool emptyA = a.rank == SortValue::Empty, emptyB = b.rank == SortValue::Empty;
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : (emptyA ? 1 : -1);
    const int c = ascending(a, b, caseSensitive);
    return descending ? -c : c;
}

} // namespace sheet
