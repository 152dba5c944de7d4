/*
 * Checks the font helpers against what GDI really builds: FontFamilyPresent's exact-name match,
 * ChosenFaceName's preference for the designed faces, the pixel heights FontDescription asks for,
 * and whether MakeFont's result keeps size, pitch and style. Inspect reads a made font back
 * through a screen device context, because a LOGFONT only states the request and the system may
 * substitute another face or size.
 */
#include "desktop/win32/Fonts.h"

#include "desktop/win32/Wide.h"

#include <gtest/gtest.h>

namespace tessaline::win32 {
namespace {

// The face, height and pitch of the font the system actually made.
struct Made {
    std::u16string face;
    int height = 0;
    bool fixedPitch = false;
};

Made Inspect(const Font &font) {
    Made made;
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(screen, font.handle());
    wchar_t face[LF_FACESIZE] = {};
    const int length = ::GetTextFaceW(screen, LF_FACESIZE, face);
    // GetTextFaceW counts the terminating null, hence length - 1; a failed call returns 0 and
    // leaves the face empty.
    made.face = std::u16string(Utf16View(face, length > 0 ? static_cast<std::size_t>(length - 1) : 0));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    // A negative lfHeight asks for the character height, which is the cell height less the
    // internal leading, so this is the figure to compare with the requested pixels.
    made.height = metrics.tmHeight - metrics.tmInternalLeading;
    // The flag's name says the opposite of what a set bit means.
    made.fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    return made;
}

// Returning 0 stops the enumeration, so only the first family listed is kept.
int CALLBACK KeepFirstFamily(const LOGFONTW *font, const TEXTMETRICW *, DWORD, LPARAM first) {
    *reinterpret_cast<std::u16string *>(first) = std::u16string(Utf16View(font->lfFaceName));
    return 0;
}

TEST(Fonts, AFamilyIsPresentOnlyByItsExactName) {
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    std::u16string installed;
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &any, KeepFirstFamily, reinterpret_cast<LPARAM>(&installed), 0);
    ::ReleaseDC(nullptr, screen);
    ASSERT_FALSE(installed.empty()) << "the system lists no font family";
    EXPECT_TRUE(FontFamilyPresent(installed));

    EXPECT_FALSE(FontFamilyPresent(installed + u" No Such Cut"));
    EXPECT_FALSE(FontFamilyPresent(u""));
    // A name of LF_FACESIZE characters leaves no room in lfFaceName for the terminator, so it can
    // never match.
    EXPECT_FALSE(FontFamilyPresent(std::u16string(LF_FACESIZE, u'A')));
}

TEST(Fonts, TheDesignsFacesWhereTheSystemHasThemElseItsOwn) {
    if (FontFamilyPresent(kProportionalFaceName)) {
        EXPECT_EQ(ChosenFaceName(FontFace::Proportional), kProportionalFaceName);
    } else {
        EXPECT_FALSE(ChosenFaceName(FontFace::Proportional).empty());
    }
    // For the fixed-pitch face the chooser gives an empty name when the designed face is missing.
    EXPECT_EQ(ChosenFaceName(FontFace::FixedPitch),
              FontFamilyPresent(kFixedPitchFaceName) ? std::u16string(kFixedPitchFaceName) : std::u16string());
}

TEST(Fonts, TheMadeFontsHaveTheirSizeAndPitchAtEitherDensity) {
    struct Case {
        FontFace face;
        int hundredths;
        int dpi;
        // Pixels are hundredths times dpi over 7200, rounded: 975 at 96 gives 13, 975 at 144 gives
        // 19.5 and so 20, 900 gives 12 and 18.
        int pixels;
    } const cases[] = {
        {FontFace::Proportional, 975, 96, 13},
        {FontFace::Proportional, 975, 144, 20},
        {FontFace::FixedPitch, 900, 96, 12},
        {FontFace::FixedPitch, 900, 144, 18},
    };
    for (const Case &c : cases) {
        const LOGFONTW description = FontDescription(c.face, c.hundredths, c.dpi);
        EXPECT_EQ(description.lfHeight, -c.pixels);
        const Font font = MakeFont(c.face, c.hundredths, c.dpi);
        ASSERT_TRUE(font);
        const Made made = Inspect(font);
        // A bitmap face offers only its own sizes: a pixel either way.
        EXPECT_NEAR(made.height, c.pixels, 1) << c.dpi << " dpi";
        // Without the design's face the fallback still keeps the kind: the
        // text boxes' columns line up, the labels do not look typed.
        EXPECT_EQ(made.fixedPitch, c.face == FontFace::FixedPitch) << std::string(made.face.begin(), made.face.end());
        const std::u16string_view designed =
            c.face == FontFace::FixedPitch ? kFixedPitchFaceName : kProportionalFaceName;
        if (FontFamilyPresent(designed)) {
            EXPECT_EQ(made.face, designed);
        }
    }
}

TEST(Fonts, BoldAndUnderlineReachTheFont) {
    // The style's two flags are bold and underline, both checked below on the LOGFONT read back.
    const Font font = MakeFont(FontFace::Proportional, 800, 96, FontStyle{true, true});
    ASSERT_TRUE(font);
    LOGFONTW made{};
    ASSERT_EQ(::GetObjectW(font.handle(), sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_TRUE(made.lfUnderline);
}

}  // namespace
}  // namespace tessaline::win32
