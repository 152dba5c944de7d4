// How the person's locale writes a whole number, for the core's size and count
// texts (NumberFormat, core/text/SizeText.h), for a front-end that has no
// toolkit of its own to ask: on POSIX the locale the environment names
// (LC_ALL, LC_NUMERIC, LANG) as the system has it installed, on Windows the
// user's default locale.
#pragma once

#include "core/text/SizeText.h"

#include <string_view>

namespace tessaline {

// The C and POSIX locales, and a locale the system does not have, give the
// default format (English digit grouping, as the application has always
// written sizes).
NumberFormat UserNumberFormat();

// A format from a locale's group separator and its group sizes, from the
// units leftwards, the last one repeating ("3" for 1,234,567; "3", "2" for
// 12,34,567). A size of 0 or an empty list means no grouping.
NumberFormat GroupedNumberFormat(std::u16string_view separator, std::u16string_view minusSign, int firstGroup,
                                 int higherGroups);

}  // namespace tessaline
