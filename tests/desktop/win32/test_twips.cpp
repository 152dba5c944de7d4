#include "desktop/win32/Twips.h"

#include <gtest/gtest.h>

namespace tessaline::win32 {
namespace {

struct Scaled {
    int value;
    int at96;
    int at144;
};

TEST(Twips, BecomePixelsOfTheWindowsDensityRoundingHalvesAwayFromZero) {
    const Scaled cases[] = {
        {1440, 96, 144},   // an inch
        {15, 1, 2},        // one pixel at 96; 1.5 rounds up at 144
        {-15, -1, -2},     // an offset and its negation mirror
        {7, 0, 1},         // 0.47 and 0.7
        {8, 1, 1},
        {10965, 731, 1097},  // the main window's width; 1096.5 rounds up
        {8715, 581, 872},    // and its height
        {0, 0, 0},
    };
    for (const Scaled &c : cases) {
        EXPECT_EQ(TwipsToPixels(c.value, 96), c.at96) << c.value << " twips";
        EXPECT_EQ(TwipsToPixels(c.value, 144), c.at144) << c.value << " twips";
    }
}

TEST(Twips, PointsInHundredthsBecomePixelsWithoutEarlyRounding) {
    const Scaled cases[] = {
        {975, 13, 20},  // Tahoma 9.75 pt: 19.5 rounds up
        {900, 12, 18},  // Courier New 9 pt
        {800, 11, 16},  // 10.67 px
        {1000, 13, 20},
    };
    for (const Scaled &c : cases) {
        EXPECT_EQ(PointsToPixels(c.value, 96), c.at96) << c.value << " hundredths of a point";
        EXPECT_EQ(PointsToPixels(c.value, 144), c.at144) << c.value << " hundredths of a point";
    }
}

TEST(Twips, LargeValuesAtHighDensityDoNotOverflow) {
    EXPECT_EQ(TwipsToPixels(30'000'000, 480), 10'000'000);
}

TEST(Twips, AWindowsDensityIsTheScreensAndScalesItsTwips) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    HDC screen = ::GetDC(nullptr);
    const int screenDpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);

    EXPECT_EQ(WindowDpi(window), screenDpi);
    EXPECT_EQ(TwipsToPixels(window, 2880), 2 * screenDpi);
    // No window, or a handle that is none, still gets the screen's density.
    EXPECT_EQ(WindowDpi(nullptr), screenDpi);
    ::DestroyWindow(window);
    EXPECT_EQ(WindowDpi(window), screenDpi);
}

}  // namespace
}  // namespace tessaline::win32
