// What a front-end's main window does for its model's start-up, step by step:
// MainWindowModel::startup calls these in its own order, so that both
// programs start alike and neither writes the order itself.
#pragma once

#include "core/models/MainWindowModel.h"
#include "core/text/Identity.h"

#include <functional>
#include <string_view>

namespace tessaline {

class MainWindowShell {
public:
    virtual ~MainWindowShell() = default;

    // Where the saved language is kept for this identity: its settings key,
    // and the platform's settings folder where it has one.
    virtual LanguageSettingPlace settingsPlace(const ProgramIdentity &identity) const {
        return {identity.settingsKeyPath, {}};
    }
    virtual void showCaption(std::u16string_view caption) = 0;
    // Shows what the model's views hold now, the parts' views included.
    virtual void showView() = 0;
    // Puts the window on the screen.
    virtual void showWindow() = 0;
    // Starts the one-second clock, whose ticks go to clockTicked().
    virtual void startClock() = 0;
    // Runs drawn once the window has been drawn, one turn of the event loop
    // from now.
    virtual void afterDrawn(std::function<void()> drawn) = 0;
};

}  // namespace tessaline
