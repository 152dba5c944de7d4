/*
 * Builds the help window's title and text in the current language. opened() tells the front-end to
 * restore a minimised window, or to show it otherwise. It gives a placement on the first showing
 * only.
 */
#include "core/models/HelpWindowModel.h"

#include "core/text/Entries.h"
#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "core/text/ProgramText.h"

namespace tessaline {

HelpWindowModel::HelpWindowModel() { languageChanged(); }

HelpWindowOpening HelpWindowModel::opened(bool minimised) {
    HelpWindowOpening opening;
    if (minimised) {
        opening.restore = true;
        return opening;
    }
    opening.show = true;
    // Every later showing gives no placement.
    if (!m_placed)
        opening.place = kHelpWindowPlacement;
    m_placed = true;
    return opening;
}

void HelpWindowModel::languageChanged() {
    m_view.title = GetProgramText(entries::kHelpFor) + u' ' + CurrentProgramIdentity().displayName;
    m_view.closeCaption = GetProgramText(entries::kClose);
    std::u16string text = HelpScreenText();
    // An empty help text keeps whatever text the view already had.
    if (!text.empty())
        m_view.text = std::move(text);
}

}  // namespace tessaline
