/*
 * Holds what the enlarged text box shows. opened() sets the text and makes it read-only in decrypt
 * mode. selectionChanged() and Copy switch the Copy caption and its width between the whole text
 * and the selection. Copy writes through ClipboardAccess, marked secret in decrypt mode, and then
 * clears the selection flag and bumps deselectSerial for the front-end. A failed write becomes an
 * error box through DialogHost.
 */
#include "core/models/LargeTextboxModel.h"

#include "core/message/StatusText.h"
#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

namespace tessaline {

namespace {

// The Copy button is as wide as its caption needs in each language.
constexpr int kCopyAllWidth[] = {2500, 3500};
// Index 0 is English and 1 is any other language, as SetCopyButtonCaption picks; a selection in a
// non-English language takes 5700.
constexpr int kCopySelectionWidth[] = {3750, 5700};

}  // namespace

LargeTextboxModel::LargeTextboxModel(DialogHost &dialogs, ClipboardAccess &clipboard)
    : m_dialogs(dialogs), m_clipboard(clipboard) {
    // The captions are filled at once, so the view has them before the first opened().
    languageChanged();
}

void LargeTextboxModel::opened(bool decryptMode, std::u16string_view text) {
    m_view.text.assign(text);
    m_decryptMode = decryptMode;
    m_view.readOnly = decryptMode;
    m_anySelected = false;
    SetCopyButtonCaption();
}

void LargeTextboxModel::selectionChanged(bool anySelected) {
    m_anySelected = anySelected;
    SetCopyButtonCaption();
}

void LargeTextboxModel::cmdCopyToClipboardClicked(std::u16string_view wholeText, std::u16string_view selectedText) {
    // The selection is copied only when the flag is set and the front-end's selected text is not
    // empty; otherwise the whole text is copied.
    const std::u16string_view copied = m_anySelected && !selectedText.empty() ? selectedText : wholeText;
    ClipboardFailure failure;
    const bool written =
        m_decryptMode ? m_clipboard.writeSecretText(copied, failure) : m_clipboard.writeText(copied, failure);
    m_anySelected = false;
    SetCopyButtonCaption();
    // The front-end drops the selection and focuses Close whenever this serial changes.
    ++m_view.deselectSerial;
    if (!written)
        m_dialogs.show({ClipboardErrorText(failure.outOfMemory, failure.description),
                        GetProgramText(entries::kErrorTitle), DialogIcon::Exclamation, DialogButtons::Ok});
}

void LargeTextboxModel::languageChanged() {
    m_view.title = GetProgramText(entries::kLargeTextboxTitle);
    m_view.closeCaption = GetProgramText(entries::kClose);
    m_view.textBoxName = GetPlainProgramText(entries::kTextBoxName);
    SetCopyButtonCaption();
}

void LargeTextboxModel::SetCopyButtonCaption() {
    // The design's widths: English's, and the wider one for any other.
    const int language = CurrentLanguage() == kLanguageEnglish ? 0 : 1;
    m_view.copyCaption = GetProgramText(m_anySelected ? entries::kCopySelection : entries::kCopyAll);
    m_view.copyWidthTwips = m_anySelected ? kCopySelectionWidth[language] : kCopyAllWidth[language];
}

}  // namespace tessaline
