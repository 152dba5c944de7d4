// How the user's locale writes numbers, for the core's size and count texts:
// the toolkit knows the locale, the core does the writing.
#pragma once

#include "core/text/SizeText.h"

namespace tessaline {

// How the default locale writes an integer.
NumberFormat DefaultNumberFormat();

}  // namespace tessaline
