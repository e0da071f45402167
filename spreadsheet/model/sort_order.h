// The order cells sort in, as other desktop spreadsheets sort them: numbers,
// then texts (in the collation's order), then FALSE and TRUE, then errors
// (all alike); descending turns that round. Empty cells come last either
// way.
// With case sensitivity, texts equal but for case put the lower-case one
// first when ascending.
#pragma once

#include "model/value.h"

#include <QString>
#include <vector>

namespace sheet {

// One cell's key, prepared once so that sorting compares cheaply.
struct SortValue
{
    // The rank of the kind: numbers, texts, booleans, errors, empty.
    enum Rank : std::uint8_t
    {
        Number,
        Text,
        Boolean,
        Error,
        Empty
    };
    Rank rank = Empty;
    bool ranked = false; // a Text whose place among the others is in number
    double number = 0;   // Number and Boolean (0 or 1); a ranked Text's place
    QString text;        // Text

    static SortValue of(const Value& v);
};

// Gives the texts among keys[first], keys[first + stride], ... their places
// in the order compareForSort gives them, texts it finds equal sharing one,
// so that sorting compares numbers. Each distinct text is compared with a
// few others once, instead of every key with a few dozen others.
void rankTexts(std::vector<SortValue>& keys, std::size_t first, std::size_t stride, bool caseSensitive);

// <0, 0 or >0 in ascending order, empties last; descending empties last too.
int compareForSort(const SortValue& a, const SortValue& b, bool descending, bool caseSensitive);

} // namespace sheet
