// The generation run, its check, Reset and the sorted/unsorted toggle.
#include "Generation.h"

#include "Convert.h"
#include "Draw.h"
#include "Errors.h"
#include "ResultFiles.h"

namespace kestor {
namespace {

// Steps shared by Reset and the run's invalid-input path: Results cleared,
// Empty.txt shown, the four fields emptied. A failed load ends them there.
void resetFields(MainWindowPort& window, NumberState& state)
{
    for (int i = 1; i <= NumberState::MaxResults; ++i)
        state.Results[i] = 0;
    window.loadPane("Empty.txt");
    for (int edit = 1; edit <= 4; ++edit)
        window.clearEdit(edit);
}

// Edit3, Edit4, Edit2, Edit1 into ComboSize, ComboCount, RangeEnd, RangeStart,
// each stored as soon as it is converted.
void readFields(MainWindowPort& window, NumberState& state)
{
    try {
        state.ComboSize = strToInt(window.editText(3));
        state.ComboCount = strToInt(window.editText(4));
        state.RangeEnd = strToInt(window.editText(2));
        state.RangeStart = strToInt(window.editText(1));
    } catch (const ConvertError&) {
        throw Error("Одно или несколько полей незаполнены.");
    }
}

}  // namespace

bool inputIsValid(std::int32_t rangeStart, std::int32_t rangeEnd, std::int32_t comboSize,
                  std::int32_t comboCount) noexcept
{
    const std::int64_t width = std::int64_t{rangeEnd} - rangeStart + 1;
    return comboSize <= rangeEnd && comboSize <= width && rangeStart >= 1 && comboSize >= 0 &&
           rangeEnd >= 0 && comboCount >= 0 && rangeEnd <= 100 && comboSize <= 75 && comboCount <= 1000;
}

void GenExecute(MainWindowPort& window, NumberState& state, RandomSource& random)
{
    window.startAnimation();
    readFields(window, state);

    if (window.isChecked(3)) {
        GroupDraw(state, random);
        window.loadPane("groops.txt");
        return;
    }

    ResultFiles files(state.ComboCount, state.ComboSize, state.RangeEnd);
    random.reseed();

    state.ForbiddenInRange = 0;
    if (!inputIsValid(state.RangeStart, state.RangeEnd, state.ComboSize, state.ComboCount)) {
        state.RangeEnd = 0;
        state.ComboSize = 0;
        state.RangeStart = 0;
        state.ComboCount = 0;
        state.ForbiddenInRange = 0;
        resetFields(window, state);
        window.showErrorWindow();
    }

    // From here the range lies within 1..100 (or is 0..0 after invalid input).
    for (std::int64_t n = state.RangeStart; n <= state.RangeEnd; ++n)
        if (state.ForbiddenSet.contains(static_cast<std::int32_t>(n)))
            ++state.ForbiddenInRange;

    const std::int64_t width = std::int64_t{state.RangeEnd} - state.RangeStart + 1;
    if (!state.ForbiddenSet.empty()) {
        const std::int64_t allowed = width - state.ForbiddenInRange;
        if (allowed < state.ComboSize)
            state.ComboSize = static_cast<std::int32_t>(allowed);
    }

    const bool sorting = window.isChecked(1);
    const bool keepDrawOrder = window.isChecked(2);
    const std::int32_t rangeStart = state.RangeStart;
    const int size = state.ComboSize;
    auto fresh = [&] { return static_cast<std::int32_t>(rangeStart + random.below(width)); };

    for (std::int32_t number = 1; number <= state.ComboCount; ++number) {
        state.ComboNumber = number;
        drawWithoutRepeats(state.Results, size, state.SeenSet, state.ForbiddenSet, fresh);
        for (int i = 1; i <= size; ++i)
            state.UnsortedResults[i] = keepDrawOrder ? state.Results[i] : 0;
        if (sorting)
            sortAscending(state.Results, size);
        else
            for (int i = 1; i <= size; ++i)
                state.UnsortedResults[i] = state.Results[i];
        files.writeCombination(state.ComboNumber, size, state.Results, state.UnsortedResults);
    }

    files.close();
    showResult(window);
}

void delExecute(MainWindowPort& window, NumberState& state) { resetFields(window, state); }

void SortExecute(MainWindowPort& window)
{
    const std::string caption = window.button2Caption();
    if (caption == "Сортировать") {
        window.loadPane("Res.dat");
        window.setButton2Caption("Разбросать");
    } else if (caption == "Разбросать") {
        window.loadPane("ResN.dat");
        window.setButton2Caption("Сортировать");
    }
}

}  // namespace kestor
