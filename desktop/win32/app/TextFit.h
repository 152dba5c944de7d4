// Controls sized to their texts: the design places every control in twips
// for its English caption, and a longer caption of another language (or a
// larger font) would be cut off there. A row of controls keeps the design's
// places while every text fits; otherwise the controls are measured with
// their own fonts at the screen's density and the row makes room.
#pragma once

#include "desktop/win32/app/Controls.h"

#include <windows.h>

#include <span>

namespace tessaline::win32 {

// One control of a row, left to right, at its design place.
struct RowItem {
    HWND control = nullptr;
    TwipsRect design;
    // The widest font the control shows (an option turns bold when chosen);
    // null: the font it shows now.
    HFONT widestFont = nullptr;
    // A label that shortens its own text (an ellipsis) needs no room.
    bool shortens = false;
    // An option button may wrap its text onto more lines where the row
    // cannot hold it on one; it then grows downwards.
    bool wraps = false;
};

// The twips control needs to show its whole text on one line in font
// (null: its own), with what its kind draws beside the text.
int TextWidthTwips(HWND control, HFONT font = nullptr);

// The twips a label needs in height to show its whole text wrapped into
// widthTwips, in its own font.
int WrappedTextHeightTwips(HWND control, int widthTwips);

// Places the row's controls between the first one's left edge and
// rightTwips: at their design places where every text fits, else each
// widened to its text and the ones after it moved right, taking back room
// that others' texts do not need; where even that is too little, the
// controls that may wrap keep their design width and grow taller. Returns
// the row's bottom edge in twips.
int FitRow(std::span<const RowItem> items, int rightTwips);

}  // namespace tessaline::win32
