#include "core/models/QuickKeyPanelModel.h"

#include "core/models/KeyDialogModel.h"
#include "core/keys/KeyRules.h"
#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

namespace tessaline {

QuickKeyPanelModel::QuickKeyPanelModel() {
    languageChanged();
    applyState();
}

QuickKeyPanelModel::~QuickKeyPanelModel() {
    EraseKeyCopy(m_key);
}

bool QuickKeyPanelModel::fieldClicked() const {
    return !m_view.keyInField;
}

void QuickKeyPanelModel::keyDialogClosed(const KeyDialogModel &dialog) {
    if (dialog.useThisKey()) {
        EraseKeyCopy(m_key);
        m_key = NormaliseQuickKey(dialog.key());
        // Someone who concealed the key while typing it does not want it on
        // the screen, nor read out from the field, the moment it is taken.
        m_concealed = dialog.concealed();
        m_inField = !m_concealed;
    }
    m_view.focus = QuickKeyFocus::MainWindow;
    applyState();
}

void QuickKeyPanelModel::hideShow() {
    if (status() == QuickKeyStatus::KeyHidden) {
        m_concealed = false;
        m_inField = true;
    } else {
        m_inField = false;
    }
    m_view.focus = QuickKeyFocus::MainWindow;
    applyState();
}

std::optional<MessageBoxRequest> QuickKeyPanelModel::clear() {
    m_asking = false;
    // At start-up, and with no key to lose, there is nothing to ask.
    if (!m_startupCompleted || m_key.empty()) {
        clearKey();
        return std::nullopt;
    }
    // The person sees which key is about to go before answering, unless it
    // was typed concealed: then the question is asked over the hidden key,
    // which stays hidden when the answer is No.
    if (!m_concealed) m_inField = true;
    m_asking = true;
    m_view.focus = QuickKeyFocus::Unchanged;
    applyState();
    return MessageBoxRequest{GetProgramText(entries::kClearThisKey), PlainCaption(m_view.clearCaption),
                             DialogIcon::None, DialogButtons::YesNo};
}

void QuickKeyPanelModel::clearAnswered(DialogAnswer answer) {
    if (!m_asking) return;
    m_asking = false;
    if (answer == DialogAnswer::Yes) {
        clearKey();
        return;
    }
    m_view.focus = QuickKeyFocus::KeyButton;
}

void QuickKeyPanelModel::languageChanged() {
    m_view.keyCaption = GetProgramText(entries::kKey);
    m_view.clearCaption = GetProgramText(entries::kClear);
    m_view.noKeyText = GetProgramText(entries::kNoKey);
    m_view.keyFieldName = PlainCaption(m_view.keyCaption);
    m_view.hideShowCaption = GetProgramText(status() == QuickKeyStatus::KeyHidden ? entries::kShow : entries::kHide);
    m_view.focus = QuickKeyFocus::Unchanged;
}

QuickKeyStatus QuickKeyPanelModel::status() const {
    if (m_key.empty()) return QuickKeyStatus::NoKey;
    return m_inField ? QuickKeyStatus::KeyShown : QuickKeyStatus::KeyHidden;
}

void QuickKeyPanelModel::clearKey() {
    EraseKeyCopy(m_key);
    m_inField = false;
    m_concealed = false;
    m_view.focus = QuickKeyFocus::MainWindow;
    applyState();
}

void QuickKeyPanelModel::applyState() {
    const bool anyKey = !m_key.empty();
    m_view.keyInField = anyKey && m_inField;
    m_view.hideShowVisible = anyKey;
    m_view.clearVisible = anyKey;
    m_view.noKeyVisible = !anyKey;
    m_view.hideShowCaption = GetProgramText(status() == QuickKeyStatus::KeyHidden ? entries::kShow : entries::kHide);
}

}  // namespace tessaline
