#pragma once
// The main window's commands: the generation run, the result files and the
// sorted/unsorted view, the forbidden numbers, the group draw and Reset.
#include "MainWindowPort.h"
#include "NumberState.h"
#include "Random.h"

#include <cstdint>

namespace kestor {

// Generation ("Генерация"): reads the four fields, draws the combinations,
// writes Res.dat, ResN.dat and ran_tyr.dat and shows one of them; with
// "Группы вариантов" checked, runs the group draw instead.
void GenExecute(MainWindowPort& window, NumberState& state, RandomSource& random);

// The check of a generation run: true when the values as entered are
// acceptable (range within 1..100, at most 75 numbers a combination, at most
// 1000 combinations, the combination no larger than the range).
bool inputIsValid(std::int32_t rangeStart, std::int32_t rangeEnd, std::int32_t comboSize,
                  std::int32_t comboCount) noexcept;

// Reset ("Сброс"): clears Results, shows Empty.txt, empties Edit1..Edit4.
void delExecute(MainWindowPort& window, NumberState& state);

// Sorted/unsorted toggle: shows Res.dat or ResN.dat by Button2's caption.
void SortExecute(MainWindowPort& window);

// Forbidden numbers ("Запрещенные числа"): parses Edit5 while nothing is
// forbidden, otherwise lifts every forbidden number and empties Edit5.
void Zap1Execute(MainWindowPort& window, NumberState& state);

// The largest number of values a group draw will write.
inline constexpr std::int64_t GroupDrawLimit = 1'000'000;

// Group draw: one random sequence over RangeStart..RangeEnd without the
// forbidden numbers, written to groops.txt in lines of ComboSize values.
// Writes N = RangeEnd - RangeStart + 1 - ForbiddenCount values; with N above
// GroupDrawLimit it leaves groops.txt empty and raises an error instead.
void GroupDraw(NumberState& state, RandomSource& random);

}  // namespace kestor
