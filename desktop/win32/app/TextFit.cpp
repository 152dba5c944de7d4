#include "desktop/win32/ScopedWin.h"
#include "desktop/win32/app/TextFit.h"

#include "desktop/win32/Twips.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tessaline::win32 {

namespace {

// Between two controls that had to move apart.
constexpr int kGapTwips = 60;

int PixelsToTwipsUp(int pixels, int dpi) { return (pixels * kTwipsPerInch + dpi - 1) / dpi; }

bool IsOption(HWND control) {
    const LONG_PTR type = ::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON || type == BS_AUTOCHECKBOX || type == BS_CHECKBOX;
}

bool IsButton(HWND control) {
    wchar_t name[16] = {};
    ::GetClassNameW(control, name, 16);
    return ::lstrcmpiW(name, L"BUTTON") == 0;
}

// The text's extent in pixels, drawn as the control draws it: an ampersand
// marks the access key and takes no room. wrapWidth > 0 breaks the text
// into lines of at most that width.
SIZE TextExtent(HWND control, HFONT font, int wrapWidth) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    if (font == nullptr)
        font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    const WindowContext context(control, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT box{0, 0, wrapWidth, 0};
    UINT lines = wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    if (!IsButton(control) && (::GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) != 0)
        lines |= DT_NOPREFIX;
    ::DrawTextW(context.get(), text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | lines);
    return {box.right - box.left, box.bottom - box.top};
}

// What a control of this kind draws beside its text, in pixels: a push
// button its edges and focus frame, an option its circle and a blank.
int Beside(HWND control, HFONT font) {
    if (!IsButton(control))
        return 1;
    if (font == nullptr)
        font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(WindowContext(control, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT)).get(),
                      &metrics);
    if (IsOption(control))
        return std::max<int>(::GetSystemMetrics(SM_CXMENUCHECK), metrics.tmHeight) + metrics.tmAveCharWidth;
    return 2 * metrics.tmAveCharWidth + 2 * ::GetSystemMetrics(SM_CXEDGE);
}

int Dpi(HWND control) { return WindowDpi(::GetParent(control)); }

void SetMultiline(HWND control, bool multiline) {
    const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
    const LONG_PTR wanted = multiline ? style | BS_MULTILINE : style & ~static_cast<LONG_PTR>(BS_MULTILINE);
    if (wanted != style)
        ::SetWindowLongPtrW(control, GWL_STYLE, wanted);
}

// The height an option needs for its text wrapped into width twips.
int WrappedHeightTwips(const RowItem &item, int width) {
    const int dpi = Dpi(item.control);
    const int textWidth = TwipsToPixels(width, dpi) - Beside(item.control, item.widestFont);
    const SIZE extent = TextExtent(item.control, item.widestFont, std::max(textWidth, 1));
    return std::max(item.design.height, PixelsToTwipsUp(extent.cy + 4, dpi));
}

// The design's blank after item i, or a small one where the design lets
// the two meet.
int GapAfter(std::span<const RowItem> items, std::size_t i) {
    if (i + 1 >= items.size())
        return 0;
    return std::max(items[i + 1].design.left - (items[i].design.left + items[i].design.width), kGapTwips);
}

struct Placed {
    int width;
    int need;
    int height;
};

// Widths for the row given each control's need; returns how far the row
// still runs past right.
int Spread(std::vector<Placed> &placed, std::span<const RowItem> items, int right) {
    int end = items.front().design.left;
    for (std::size_t i = 0; i < items.size(); ++i) {
        placed[i].width = std::max(placed[i].need, items[i].design.width);
        end += placed[i].width + GapAfter(items, i);
    }
    // Room no text needs is given back from the right, where it moves the
    // fewest controls.
    for (std::size_t i = items.size(); i-- > 0 && end > right;) {
        const int spare = std::min(placed[i].width - placed[i].need, end - right);
        placed[i].width -= spare;
        end -= spare;
    }
    return end - right;
}

}  // namespace

int TextWidthTwips(HWND control, HFONT font) {
    return PixelsToTwipsUp(TextExtent(control, font, 0).cx + Beside(control, font), Dpi(control));
}

int WrappedTextHeightTwips(HWND control, int widthTwips) {
    const int dpi = Dpi(control);
    return PixelsToTwipsUp(TextExtent(control, nullptr, std::max(TwipsToPixels(widthTwips, dpi), 1)).cy, dpi);
}

int FitRow(std::span<const RowItem> items, int rightTwips) {
    if (items.empty())
        return 0;
    std::vector<Placed> placed(items.size());
    bool fits = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RowItem &item = items[i];
        if (item.wraps)
            SetMultiline(item.control, false);
        placed[i].need = item.shortens ? 0 : TextWidthTwips(item.control, item.widestFont);
        placed[i].height = item.design.height;
        fits = fits && placed[i].need <= item.design.width;
    }
    int bottom = 0;
    if (fits) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            PlaceControl(items[i].control, items[i].design);
            bottom = std::max(bottom, items[i].design.top + items[i].design.height);
        }
        return bottom;
    }
    if (Spread(placed, items, rightTwips) > 0) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].wraps || placed[i].need <= items[i].design.width)
                continue;
            SetMultiline(items[i].control, true);
            placed[i].need = items[i].design.width;
            placed[i].height = WrappedHeightTwips(items[i], items[i].design.width);
        }
        Spread(placed, items, rightTwips);
        // Options side by side share one height, so that their circles and
        // texts stay on one line.
        int tallest = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].wraps)
                tallest = std::max(tallest, placed[i].height);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].wraps)
                placed[i].height = tallest;
    }
    int left = items.front().design.left;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TwipsRect place{left, items[i].design.top, placed[i].width, placed[i].height};
        PlaceControl(items[i].control, place);
        ::InvalidateRect(items[i].control, nullptr, TRUE);
        left += placed[i].width + GapAfter(items, i);
        bottom = std::max(bottom, place.top + place.height);
    }
    return bottom;
}

}  // namespace tessaline::win32
