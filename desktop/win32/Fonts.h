// The windows' two fonts: Tahoma for captions and labels, Courier New for
// the text boxes, at sizes in points. A system without one of them gets the
// nearest it has: the system's message font for Tahoma, a fixed-pitch font of
// its own choice for Courier New.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaline::win32 {

enum class FontFace { Proportional, FixedPitch };

inline constexpr std::u16string_view kProportionalFaceName = u"Tahoma";
inline constexpr std::u16string_view kFixedPitchFaceName = u"Courier New";

struct FontStyle {
    bool bold = false;
    bool underline = false;
};

// Owns one GDI font; windows keep theirs as long as a control shows it.
class Font {
public:
    Font() = default;
    explicit Font(HFONT handle) : m_handle(handle) {}
    ~Font() { reset(); }
    Font(Font &&other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Font &operator=(Font &&other) noexcept;
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    HFONT handle() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset();

private:
    HFONT m_handle = nullptr;
};

// Whether the system has a font family of exactly this name.
bool FontFamilyPresent(std::u16string_view faceName);

// The face that a font of this kind is made with here: the design's name
// where the system has it, else the fallback's ("" lets the font mapper pick
// a fixed-pitch face).
std::u16string ChosenFaceName(FontFace face);

// The description of a font of face at hundredthsOfPoint (975 for 9.75 pt)
// for a screen of dpi.
LOGFONTW FontDescription(FontFace face, int hundredthsOfPoint, int dpi, FontStyle style = {});

// The font itself; empty when the system could make none.
Font MakeFont(FontFace face, int hundredthsOfPoint, int dpi, FontStyle style = {});

}  // namespace tessaline::win32
