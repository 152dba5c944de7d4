// frmHelp, the help window: the help text of the current language in one
// large read-only text box with a Close button, not modal, one for the
// program's run. Its model holds the texts, where the window first opens,
// what opening it comes to, and its keys; a front-end shows view() and does
// what opened() answers.
#pragma once

#include "core/models/KeyGesture.h"
#include "core/models/WindowPlacement.h"

#include <optional>
#include <string>

namespace tessaline {

// The window first opens inside the main window's frame, offset from its
// top-left corner and smaller, so that both stay in reach.
inline constexpr PlacementOverMain kHelpWindowPlacement{200, 480, 400, 680};
// Its smallest size, either way, and the margin around the text.
inline constexpr int kHelpMinSizeTwips = 3000;
inline constexpr int kHelpMarginTwips = 105;

struct HelpWindowView {
    std::u16string title;  // also what a screen reader calls the text box
    std::u16string closeCaption;
    std::u16string text;
};

// What opening the window comes to.
struct HelpWindowOpening {
    // It was minimised: restored to its size and place, and nothing else.
    bool restore = false;
    // The first showing: placed so over the main window. Later showings
    // leave it where the person put it.
    std::optional<PlacementOverMain> place;
    // Shown and brought to the front, with the focus on Close, ready for
    // Escape or Return.
    bool show = false;
};

class HelpWindowModel {
public:
    HelpWindowModel();

    const HelpWindowView &view() const { return m_view; }

    // The Help button, or F1 on it. minimised: the window is now.
    HelpWindowOpening opened(bool minimised);

    // The texts of the current language; one without help texts of its own
    // keeps the last ones shown rather than show another's.
    void languageChanged();

    // Return presses a focused button and leaves the rest to the read-only
    // text; Escape closes the window as Close does: it is hidden, keeping its
    // place and texts, and the main window has the keyboard again.
    static KeyGesture returnPressed(FocusedKind focused) { return ReturnOnButtonOr(focused, KeyGesture::ToControl); }
    static KeyGesture escapePressed() { return KeyGesture::Close; }

private:
    HelpWindowView m_view;
    bool m_placed = false;
};

}  // namespace tessaline
