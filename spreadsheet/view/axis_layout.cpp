// Row and column geometry in pixels.
#include "view/axis_layout.h"

#include "model/address.h"

#include <algorithm>
#include <cmath>

namespace sheet::view {

int twipsToPixels(int twips, int scale)
{
    if (twips <= 0)
        return 0;
    const double px = double(twips) * kPixelsPerInch * scale / (kTwipsPerInch * 100.0);
    return std::max(1, int(std::lround(px)));
}

int pixelsToTwips(int pixels, int scale)
{
    if (pixels <= 0)
        return 0;
    return int(std::lround(double(pixels) * kTwipsPerInch * 100.0 / (kPixelsPerInch * double(scale))));
}

int AxisMetrics::count() const { return axis_ == Axis::Rows ? kMaxRows : kMaxCols; }

bool AxisMetrics::isHidden(int index) const
{
    return axis_ == Axis::Rows ? sheet_.isRowHidden(index) : sheet_.isColumnHidden(index);
}

int AxisMetrics::twips(int index) const
{
    return axis_ == Axis::Rows ? sheet_.rowHeight(index) : sheet_.columnWidth(index);
}

int AxisMetrics::pixels(int index) const { return isHidden(index) ? 0 : twipsToPixels(twips(index), scale_); }

std::vector<Span> AxisMetrics::layout(int first, int pos, int length) const
{
    std::vector<Span> out;
    const int end = pos + length;
    for (int i = std::max(first, 0); i < count() && pos < end; ++i) {
        const int px = pixels(i);
        if (px == 0)
            continue;
        out.push_back({i, pos, px});
        pos += px;
    }
    return out;
}

std::vector<Span> AxisMetrics::layoutRange(int first, int last, int pos) const
{
    std::vector<Span> out;
    for (int i = std::max(first, 0); i <= std::min(last, count() - 1); ++i) {
        const int px = pixels(i);
        if (px == 0)
            continue;
        out.push_back({i, pos, px});
        pos += px;
    }
    return out;
}

long long AxisMetrics::extent(int first, int last) const
{
    long long sum = 0;
    for (int i = std::max(first, 0); i <= std::min(last, count() - 1); ++i)
        sum += pixels(i);
    return sum;
}

int AxisMetrics::firstShowing(int last, int length) const
{
    int first = last;
    int used = pixels(last);
    for (int i = last - 1; i >= 0; --i) {
        const int px = pixels(i);
        if (used + px > length)
            break;
        used += px;
        first = i;
    }
    return first;
}

int AxisMetrics::step(int index, int dir) const
{
    for (int i = index + dir; i >= 0 && i < count(); i += dir)
        if (!isHidden(i))
            return i;
    return index;
}

const Span* spanAt(const std::vector<Span>& spans, int pos)
{
    auto it = std::upper_bound(spans.begin(), spans.end(), pos, [](int p, const Span& s) { return p < s.pos; });
    if (it == spans.begin())
        return nullptr;
    --it;
    return pos < it->end() ? &*it : nullptr;
}

const Span* spanOf(const std::vector<Span>& spans, int index)
{
    auto it = std::lower_bound(spans.begin(), spans.end(), index, [](const Span& s, int i) { return s.index < i; });
    return it != spans.end() && it->index == index ? &*it : nullptr;
}

} // namespace sheet::view
