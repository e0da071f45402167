// The order cells sort in, as other desktop spreadsheets sort them: numbers,
// then texts (in the collation's order), then FALSE and TRUE, then errors
// (all alike); descending turns that round. Empty cells come last either
// way.
// With case sensitivity, texts equal but for case put the lower-case one
// first when ascending.
#pragma once

#include "model/value.h"

#include <QString>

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
    double number = 0; // Number and Boolean (0 or 1)
    QString text;      // Text

    static SortValue of(const Value& v);
};

// <0, 0 or >0 in ascending order, empties last; descending empties last too.
int compareForSort(const SortValue& a, const SortValue& b, bool descending, bool caseSensitive);

} // namespace sheet
