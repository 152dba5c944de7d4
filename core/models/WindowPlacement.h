// Where a window of the program opens over the main window: its frame's
// edges offset from the main window's frame, in twips, which each front-end
// turns into the pixels of its screen.
#pragma once

namespace tessaline {

inline constexpr int kTwipsPerInch = 1440;

// A window's frame, in pixels of its screen.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

// Offsets of a window's frame from the main window's, in twips.
struct PlacementOverMain {
    int left = 0;      // right of the main window's left edge
    int top = 0;       // below its top edge
    int narrower = 0;  // less wide
    int shorter = 0;   // less high
};

// Twips in pixels at pixelsPerInch, rounded to the nearest, halves away from
// zero, so that an offset and its negation land on mirrored pixels.
constexpr int TwipsAtDensity(int twips, int pixelsPerInch) {
    const long long product = static_cast<long long>(twips) * pixelsPerInch;
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kTwipsPerInch : -((-product + half) / kTwipsPerInch));
}

// The frame of a window placed by offsets over a main window whose frame is
// main, both in pixels at pixelsPerInch.
constexpr WindowRect PlacedOver(const WindowRect &main, const PlacementOverMain &offsets, int pixelsPerInch) {
    return {main.left + TwipsAtDensity(offsets.left, pixelsPerInch), main.top + TwipsAtDensity(offsets.top, pixelsPerInch),
            main.width - TwipsAtDensity(offsets.narrower, pixelsPerInch),
            main.height - TwipsAtDensity(offsets.shorter, pixelsPerInch)};
}

}  // namespace tessaline
