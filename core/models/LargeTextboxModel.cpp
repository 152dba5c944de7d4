#include "core/models/LargeTextboxModel.h"

#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

namespace tessaline {

namespace {

// The Copy button is as wide as its caption needs in each language.
constexpr int kCopyAllWidth[] = {2500, 3500};
constexpr int kCopySelectionWidth[] = {3750, 5700};

}  // namespace

void LargeTextboxModel::open(bool decryptMode) {
    m_decryptMode = decryptMode;
    m_view.readOnly = decryptMode;
    m_anySelected = false;
    SetCopyButtonCaption();
}

void LargeTextboxModel::selectionChanged(bool anySelected) {
    m_anySelected = anySelected;
    SetCopyButtonCaption();
}

LargeTextboxModel::Copy LargeTextboxModel::cmdCopyToClipboard_Click(std::u16string_view wholeText,
                                                                    std::u16string_view selectedText) {
    Copy copy{std::u16string(m_anySelected && !selectedText.empty() ? selectedText : wholeText), m_decryptMode};
    m_anySelected = false;
    SetCopyButtonCaption();
    ++m_view.deselectSerial;
    return copy;
}

void LargeTextboxModel::SetLanguageDependentText() {
    m_view.closeCaption = GetProgramText(entries::kClose);
    m_view.textBoxName = GetPlainProgramText(entries::kTextBoxName);
    SetCopyButtonCaption();
}

void LargeTextboxModel::SetCopyButtonCaption() {
    const int language = GermanTexts() ? 1 : 0;
    m_view.copyCaption = GetProgramText(m_anySelected ? entries::kCopySelection : entries::kCopyAll);
    m_view.copyWidthTwips = m_anySelected ? kCopySelectionWidth[language] : kCopyAllWidth[language];
}

}  // namespace tessaline
