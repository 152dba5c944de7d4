// Window positions, sizes and font sizes given in twips (1/1440 inch) or
// points become pixels of one window's screen here, and only here: the
// program declares itself per-monitor DPI aware, so the system no longer
// scales its windows and every size has to follow the density of the screen
// the window is on.
#pragma once

#include "core/models/WindowPlacement.h"

#include <windows.h>

namespace tessaline::win32 {

inline constexpr int kPointsPerInch = 72;
// The density the system assumes when it says nothing else.
inline constexpr int kDefaultDpi = USER_DEFAULT_SCREEN_DPI;

// value * numerator / denominator rounded to the nearest integer, halves away
// from zero, so that an offset and its negation land on mirrored pixels.
// Computed in 64 bits: a large value times a high density must not overflow.
constexpr int ScaleRounded(long long value, long long numerator, long long denominator) {
    const long long product = value * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

constexpr int TwipsToPixels(int twips, int dpi) { return TwipsAtDensity(twips, dpi); }

// Points are given to hundredths (the design's 9.75 pt), so they travel as
// an integer count of hundredths and are never rounded before the last step.
constexpr int PointsToPixels(int hundredthsOfPoint, int dpi) {
    return ScaleRounded(hundredthsOfPoint, dpi, 100LL * kPointsPerInch);
}

static_assert(TwipsToPixels(kTwipsPerInch, 96) == 96 && TwipsToPixels(kTwipsPerInch, 144) == 144);
static_assert(TwipsToPixels(7, 96) == 0 && TwipsToPixels(8, 96) == 1 && TwipsToPixels(-8, 96) == -1);

// The density of the screen window is on: the one its top-level window was
// last told of by WM_DPICHANGED, else GetDpiForWindow where the system has it
// (Windows 10 1607 and later), else the screen's LOGPIXELSX, else the
// default. A null window asks for the primary screen.
int WindowDpi(HWND window);

// Records the density WM_DPICHANGED gave topLevel (its wParam), for it and
// all its controls.
void RememberWindowDpi(HWND topLevel, int dpi);

// twips of window's screen in pixels.
int TwipsToPixels(HWND window, int twips);

}  // namespace tessaline::win32
