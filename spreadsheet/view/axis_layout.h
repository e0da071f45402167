// Where rows and columns of a sheet fall on screen. Sizes are kept in twips
// by the sheet and turned into pixels at 96 dots per inch times the zoom;
// hidden rows and columns take no pixels. Views scroll by row and column
// index, so every layout starts at a first index and walks forward only as
// far as the view reaches: its cost is what is visible, never the sheet.
#pragma once

#include "model/sheet.h"

#include <vector>

namespace sheet::view {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kPixelsPerInch = 96;
inline constexpr int kMinScale = 10;
inline constexpr int kMaxScale = 400;

// A size in twips as pixels at a zoom in percent; a positive size never
// shrinks below one pixel, so that nothing shown disappears at 10 %.
int twipsToPixels(int twips, int scale);
int pixelsToTwips(int pixels, int scale);

enum class Axis
{
    Rows,
    Columns
};

// One row or column as laid out: its index, where it starts and its size.
struct Span
{
    int index = 0;
    int pos = 0;
    int size = 0;
    int end() const { return pos + size; }
};

class AxisMetrics
{
public:
    AxisMetrics(const Sheet& sheet, Axis axis, int scale) : sheet_(sheet), axis_(axis), scale_(scale) {}

    int count() const; // rows or columns of a sheet
    bool isHidden(int index) const;
    int twips(int index) const;
    int pixels(int index) const; // 0 when hidden

    // The visible rows or columns from first on, starting at pos, until
    // length pixels are covered (the last may be cut) or the sheet ends.
    std::vector<Span> layout(int first, int pos, int length) const;
    // The rows or columns first..last with their positions from pos.
    std::vector<Span> layoutRange(int first, int last, int pos) const;
    // Pixels taken by first..last.
    long long extent(int first, int last) const;
    // The first index of a view of length pixels whose last whole item is
    // last: the view scrolled just far enough to show it.
    int firstShowing(int last, int length) const;
    // The next index that is not hidden, going dir (+1 or -1) from index;
    // index itself when there is none.
    int step(int index, int dir) const;

private:
    const Sheet& sheet_;
    Axis axis_;
    int scale_;
};

// The span that holds a pixel position, or nullptr.
const Span* spanAt(const std::vector<Span>& spans, int pos);
// The span of an index, or nullptr when it is not laid out.
const Span* spanOf(const std::vector<Span>& spans, int index);

} // namespace sheet::view
