#include "core/models/KeyDialogModel.h"

#include <algorithm>
#include <iterator>

#include "core/keys/KeyRefusalText.h"
#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace {

// These would be read as markup or quoting by the places a key is pasted from
// or into, so they cannot be typed; a key that holds them by pasting is still
// a key like any other.
constexpr char16_t kUntypeable[] = {u'&', u'<', u'>', u'\u00AB', u'\u00BB'};

bool containsUntypeable(std::u16string_view typed) {
    return std::any_of(typed.begin(), typed.end(), [](char16_t unit) {
        return std::find(std::begin(kUntypeable), std::end(kUntypeable), unit) != std::end(kUntypeable);
    });
}

std::u16string decimal(std::size_t n) { return FromAscii(std::to_string(n)); }

}  // namespace

KeyDialogModel::KeyDialogModel() {
    keyChanged();
}

KeyDialogModel::~KeyDialogModel() {
    EraseKeyCopy(m_key);
    EraseKeyCopy(m_keyDigest);
    EraseKeyCopy(m_refusal.characters);
}

void KeyDialogModel::activate(KeyLengthLimits limits) {
    m_limits = limits;
    m_useThisKey = false;
    keyChanged();
    m_view.concealVisible = true;
    m_view.focus = KeyDialogFocus::KeyField;
}

void KeyDialogModel::typed(std::u16string_view text) {
    if (text != m_key) {
        // Erased before the new text takes its place, so that no earlier
        // state of the key stays behind in freed memory.
        EraseKeyCopy(m_key);
        m_key.assign(text);
    }
    keyChanged();
}

std::optional<MessageBoxRequest> KeyDialogModel::keystroke(std::u16string_view characters) const {
    if (!containsUntypeable(characters)) return std::nullopt;
    return MessageBoxRequest{GetProgramText(entries::kCannotBeTyped), GetProgramText(entries::kMessageTitle),
                             DialogIcon::Information, DialogButtons::Ok};
}

void KeyDialogModel::concealToggled(bool on) {
    m_concealed = on;
    m_view.concealed = on;
    m_view.echo = on ? KeyEcho::Masked : KeyEcho::Plain;
    m_view.focus = KeyDialogFocus::KeyField;
}

KeyDialogDecision KeyDialogModel::yes() {
    m_view.focus = KeyDialogFocus::Unchanged;
    if (!m_view.offered) return {false, false, m_view.refusal};
    std::u16string kept = NormaliseQuickKey(m_key);
    typed(kept);
    EraseKeyCopy(kept);
    m_useThisKey = true;
    return {true, true, KeyRefusalReason::None};
}

KeyDialogDecision KeyDialogModel::leave() {
    m_view.focus = KeyDialogFocus::Unchanged;
    return {true, false, KeyRefusalReason::None};
}

void KeyDialogModel::languageChanged() {
    m_view.focus = KeyDialogFocus::Unchanged;
    applyTexts();
}

void KeyDialogModel::keyChanged() {
    EraseKeyCopy(m_refusal.characters);
    EraseKeyCopy(m_keyDigest);
    // Measured as it would be kept, so that the reason is the one the key
    // would meet wherever it is used; a key with characters the engine
    // cannot receive would reach it as "?", a weaker, different key than the
    // one typed, and is never offered, whatever its length.
    std::u16string kept = NormaliseQuickKey(m_key);
    m_refusal = KeyRefusal(kept, KeyPurpose::Message, m_limits);
    EraseKeyCopy(kept);
    m_significant = ReducedKeyLength(m_key);

    m_view.refusal = m_refusal.reason;
    m_view.offered = !m_refusal.refused();
    m_view.cancelVisible = !m_view.offered;
    m_view.maxLength = static_cast<int>(m_limits.max);
    m_view.concealed = m_concealed;
    m_view.echo = m_concealed ? KeyEcho::Masked : KeyEcho::Plain;
    m_view.focus = KeyDialogFocus::Unchanged;
    m_view.checksum = 0;
    if (m_view.offered) {
        std::u16string reduced = ReducedKey(m_key);
        m_view.checksum = KeyChecksum(reduced, &m_keyDigest);
        EraseKeyCopy(reduced);
    }
    applyTexts();
}

void KeyDialogModel::applyTexts() {
    const std::u16string enterTheKey = GetProgramText(entries::kEnterTheKey);
    m_view.title = enterTheKey + u' ' + GetProgramText(entries::kNotSaved);
    m_view.prompt = enterTheKey + u" (" + GetProgramText(entries::kKeyRule) + u"):";
    m_view.keyFieldName = PlainCaption(enterTheKey);
    m_view.concealCaption = GetProgramText(entries::kConceal);
    m_view.question = GetProgramText(entries::kUseThisKey);
    m_view.yesCaption = GetProgramText(entries::kYes);
    m_view.noCaption = GetProgramText(entries::kNo);
    m_view.cancelCaption = GetProgramText(entries::kCancel);

    if (m_view.offered) {
        m_view.countOrChecksum = GetProgramText(entries::kChecksum) + u' ' + decimal(static_cast<std::size_t>(m_view.checksum));
    } else {
        m_view.countOrChecksum =
            decimal(m_significant) + u' ' + GetProgramText(m_significant == 1 ? entries::kCharacter : entries::kCharacters);
    }

    // A key too short shows its count instead.
    m_view.refusalText = m_refusal.reason == KeyRefusalReason::TooShort ? std::u16string() : KeyRefusalText(m_refusal);
}

}  // namespace tessaline
