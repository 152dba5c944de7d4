#include "desktop/win32/Fonts.h"

#include "desktop/win32/ScopedWin.h"
#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"

#include <algorithm>

namespace tessaline::win32 {

namespace {

int CALLBACK NoteFamily(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found) {
    *reinterpret_cast<bool *>(found) = true;
    return 0;  // one match answers the question
}

// The face of the message boxes' font, which follows the system's language
// and the person's choices; Tahoma's stand-in when Tahoma is missing.
std::u16string MessageFontFaceName() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
    return std::u16string(Utf16View(metrics.lfMessageFont.lfFaceName));
}

}  // namespace

Font &Font::operator=(Font &&other) noexcept {
    if (this != &other) {
        reset();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

void Font::reset() {
    if (m_handle != nullptr) ::DeleteObject(m_handle);
    m_handle = nullptr;
}

bool FontFamilyPresent(std::u16string_view faceName) {
    LOGFONTW wanted{};
    // The family name must fit LOGFONT's field with its NUL; a longer name
    // names no installed family.
    if (faceName.empty() || faceName.size() >= LF_FACESIZE) return false;
    std::copy(faceName.begin(), faceName.end(), wanted.lfFaceName);
    wanted.lfCharSet = DEFAULT_CHARSET;
    bool found = false;
    const WindowContext screen(nullptr);
    if (!screen) return false;
    ::EnumFontFamiliesExW(screen.get(), &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::u16string ChosenFaceName(FontFace face) {
    const std::u16string_view wanted = face == FontFace::Proportional ? kProportionalFaceName : kFixedPitchFaceName;
    if (FontFamilyPresent(wanted)) return std::u16string(wanted);
    return face == FontFace::Proportional ? MessageFontFaceName() : std::u16string();
}

LOGFONTW FontDescription(FontFace face, int hundredthsOfPoint, int dpi, FontStyle style) {
    LOGFONTW description{};
    // A negative height asks for the character height, which is what a size
    // in points means; a positive one would include the internal leading.
    description.lfHeight = -PointsToPixels(hundredthsOfPoint, dpi);
    description.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    description.lfUnderline = style.underline ? TRUE : FALSE;
    // The text boxes show Western European text (what the messages can
    // carry); DEFAULT_CHARSET lets the mapper pick a face that has it.
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = CLEARTYPE_QUALITY;
    description.lfPitchAndFamily =
        face == FontFace::FixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    // Each question enumerates the system's fonts, and every window makes
    // several fonts: the faces are chosen once a run.
    static const std::u16string proportional = ChosenFaceName(FontFace::Proportional);
    static const std::u16string fixedPitch = ChosenFaceName(FontFace::FixedPitch);
    const std::u16string &name = face == FontFace::Proportional ? proportional : fixedPitch;
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), description.lfFaceName);
    return description;
}

Font MakeFont(FontFace face, int hundredthsOfPoint, int dpi, FontStyle style) {
    const LOGFONTW description = FontDescription(face, hundredthsOfPoint, dpi, style);
    return Font(::CreateFontIndirectW(&description));
}

}  // namespace tessaline::win32
