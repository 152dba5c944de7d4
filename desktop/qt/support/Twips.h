// Positions and sizes that the windows take over from the original layout are
// given in twips (1/1440 inch). They become device-independent pixels here, at
// the 96 dpi such a layout was drawn for; Qt scales those pixels for high-dpi
// screens, so no window needs to know the screen's real density.
#pragma once

#include "core/models/WindowPlacement.h"

namespace tessaline {

inline constexpr int kLayoutPixelsPerInch = 96;

constexpr int TwipsToPixels(int twips) { return TwipsAtDensity(twips, kLayoutPixelsPerInch); }

static_assert(TwipsToPixels(kTwipsPerInch) == 96);
static_assert(TwipsToPixels(7) == 0 && TwipsToPixels(8) == 1 && TwipsToPixels(-8) == -1);

}  // namespace tessaline
