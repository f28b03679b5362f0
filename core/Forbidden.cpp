// The forbidden numbers: a toggle that parses Edit5 or lifts every number.
#include "Cp1251.h"
#include "Convert.h"
#include "Errors.h"
#include "Generation.h"

namespace kestor {

void Zap1Execute(MainWindowPort& window, NumberState& state)
{
    state.ForbiddenCount = 0;
    if (!state.ForbiddenSet.empty()) {
        state.ForbiddenSet.clear();
        window.clearEdit(5);
        return;
    }

    state.ForbiddenSet.clear();
    // Fields of two characters with no separator, cut from the Windows-1251
    // text, where every character is one byte; an odd length leaves a last
    // field of one character.
    const std::string text = toCp1251(window.editText(5));
    for (std::size_t p = 0; p < text.size(); p += 2) {
        const std::string_view field = std::string_view(text).substr(p, 2);
        std::int32_t value = 0;
        if (!tryStrToInt(field, value))
            throw ConvertError(fromCp1251(field));
        state.ForbiddenSet.insert(value);
        ++state.ForbiddenCount;
    }
}

}  // namespace kestor
