#include "core/platform/UserNumberFormat.h"

namespace tessaline {

NumberFormat GroupedNumberFormat(std::u16string_view separator, std::u16string_view minusSign, int firstGroup,
                                 int higherGroups) {
    NumberFormat format;
    if (!minusSign.empty()) format.minusSign = minusSign;
    if (separator.empty() || firstGroup <= 0) {
        format.groupSeparator.clear();
        return format;
    }
    format.groupSeparator = separator;
    format.firstGroup = firstGroup;
    // A grouping that stops after its first group writes the rest of the
    // digits in one run.
    format.higherGroups = higherGroups > 0 ? higherGroups : 99;
    return format;
}

}  // namespace tessaline
