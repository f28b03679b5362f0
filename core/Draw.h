#pragma once
// The one way the program draws numbers without repeats, shared by the
// combination draw and the systems pool, and the one ascending sort.
#include "NumberSet.h"
#include "NumberState.h"

#include <cstdint>

namespace kestor {

// Fills results[1..count] with count distinct numbers, none of them in
// forbidden; fresh() gives one uniform number of the range. seen is emptied
// first and holds the numbers placed at the end.
//
// The scheme, whose order of draws callers and tests rely on:
//   1. every position gets a fresh draw;
//   2. for each position i in order: while results[i] is forbidden, redraw it;
//      record it as seen; then scan the later positions j = i+1.. in order and,
//      at the first j whose value is seen or forbidden, redraw results[j] and
//      start the scan again at i+1, until a scan finds nothing.
// Restarting at i+1 re-checks positions that cannot have changed (the seen set
// only grows between positions), so continuing at j with its new value makes
// exactly the same draws in the same order; that is what the loop below does.
//
// The caller guarantees at least count allowed numbers in the range, and that
// the range lies within 0..103, or the loop would not end.
template <class FreshDraw>
void drawWithoutRepeats(ResultArray& results, int count, NumberSet& seen, const NumberSet& forbidden,
                        FreshDraw&& fresh)
{
    for (int i = 1; i <= count; ++i)
        results[i] = fresh();
    seen.clear();
    for (int i = 1; i <= count; ++i) {
        while (forbidden.contains(results[i]))
            results[i] = fresh();
        seen.insert(results[i]);
        for (int j = i + 1; j <= count; ++j)
            while (seen.contains(results[j]) || forbidden.contains(results[j]))
                results[j] = fresh();
    }
}

// Sorts values[1..count] ascending: a straight insertion sort that moves an
// element past its left neighbours only while they are strictly greater.
inline void sortAscending(ResultArray& values, int count)
{
    for (int i = 2; i <= count; ++i) {
        const std::int32_t v = values[i];
        int j = i - 1;
        while (j >= 1 && values[j] > v) {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}

}  // namespace kestor
