// Positions and sizes that the windows take over from the original layout are
// given in twips (1/1440 inch). They become device-independent pixels here, at
// the 96 dpi such a layout was drawn for; Qt scales those pixels for high-dpi
// screens, so no window needs to know the screen's real density.
#pragma once

namespace tessaline {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPixel = 15;  // 1440 twips per inch / 96 pixels per inch

// Rounded to the nearest pixel, halves away from zero, so that an offset and
// its negation land on mirrored pixels.
constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

static_assert(TwipsToPixels(kTwipsPerInch) == 96);
static_assert(TwipsToPixels(7) == 0 && TwipsToPixels(8) == 1 && TwipsToPixels(-8) == -1);

}  // namespace tessaline
