/*
 * Keeps the attach panel's view in step with the OutgoingFiles list. Attach and Remove change that
 * list, then refresh rebuilds the rows, the visibility of the list and Remove, and the total from
 * it. They then set the chosen row and call changed, which tells the panel. A refused file is
 * shown as an Ok box with an exclamation icon.
 */
#include "core/models/AttachFilesPanelModel.h"

#include "core/message/NoticeText.h"
#include "core/platform/FilePath.h"
#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

#include <algorithm>

namespace tessaline {

AttachFilesPanelModel::AttachFilesPanelModel(DialogHost &dialogs, std::u16string folder, NumberFormat format)
    : m_dialogs(dialogs), m_format(std::move(format)), m_folder(std::move(folder)) {
    // m_changed is still empty here, so changed() only fills the view; the panel is told nothing
    // until setViewChanged.
    languageChanged();
}

void AttachFilesPanelModel::languageChanged() {
    m_view.attachCaption = GetProgramText(entries::kAttachFileCaption);
    m_view.removeCaption = GetProgramText(entries::kRemoveFileCaption);
    m_view.listName = GetPlainProgramText(entries::kAttachedFilesName);
    refresh();
    changed();
}

void AttachFilesPanelModel::setEncryptMode(bool encrypt) {
    // The main window passes its mode on every showing, once a second: only
    // a real change is told, or the panel would rebuild its list and lose
    // the row chosen for Remove.
    if (m_view.visible == encrypt)
        return;
    m_view.visible = encrypt;
    changed();
}

void AttachFilesPanelModel::cmdAttachFileClicked() {
    // A full list is said before anyone chooses a file in vain.
    if (const AttachOutcome room = m_outgoing.roomForMore(); !room.added()) {
        refuse(room);
        return;
    }
    const std::u16string path =
        m_dialogs.chooseFile({FileDialogKind::Open, GetPlainProgramText(entries::kAttachFileCaption), m_folder.start(), {}});
    if (path.empty())
        return;
    // The folder is kept before add, so the dialog reopens there even when that file is refused.
    m_folder.chosen(path);
    const AttachOutcome outcome = m_outgoing.add(path);
    if (!outcome.added()) {
        refuse(outcome);
        return;
    }
    refresh();
    // The last row of the rebuilt list is chosen, so Remove or Delete act on it at once.
    m_view.selected = static_cast<std::ptrdiff_t>(m_view.rows.size()) - 1;
    changed();
}

void AttachFilesPanelModel::rowChosen(std::ptrdiff_t row) {
    // An index outside the rows becomes -1; for example, row 5 of 3 rows gives no choice.
    m_view.selected = row >= 0 && row < static_cast<std::ptrdiff_t>(m_view.rows.size()) ? row : -1;
}

void AttachFilesPanelModel::cmdRemoveFileClicked() {
    const std::ptrdiff_t row = m_view.selected;
    if (row < 0 || row >= static_cast<std::ptrdiff_t>(m_view.rows.size()))
        return;
    m_outgoing.remove(row);
    refresh();
    const auto count = static_cast<std::ptrdiff_t>(m_view.rows.size());
    if (count > 0) {
        // The same index now points at the next file; removing row 2 of 3 leaves 2 rows and
        // chooses min(2, 1) = 1.
        m_view.selected = std::min(row, count - 1);
    } else {
        m_view.selected = -1;
        // A new serial asks the panel to move the focus to Attach, as the emptied list can no
        // longer hold it.
        ++m_view.attachFocusSerial;
    }
    changed();
}

void AttachFilesPanelModel::refuse(const AttachOutcome &outcome) {
    AttachOutcome shown = outcome;
    // Only the copy's path is rewritten with native separators for the box; the rest of the
    // outcome is shown as given.
    shown.path = NativeSeparators(outcome.path);
    m_dialogs.show({AttachRefusalText(shown, GetProgramText, ProgramNumberFormat(m_format)), GetPlainProgramText(entries::kAttachFileCaption),
                    DialogIcon::Exclamation, DialogButtons::Ok});
}

void AttachFilesPanelModel::changed() const {
    if (m_changed)
        m_changed();
}

void AttachFilesPanelModel::refresh() {
    m_view.rows.clear();
    for (const AttachedFile &file : m_outgoing.files())
        m_view.rows.push_back({file.name, FormatKilobytes(file.size, ProgramNumberFormat(m_format))});
    // The list and Remove are both shown or enabled exactly when at least one file is attached.
    const bool any = !m_view.rows.empty();
    m_view.listVisible = any;
    m_view.removeEnabled = any;
    m_view.totalText = AttachedTotalText(m_outgoing.totalSize(), GetProgramText, ProgramNumberFormat(m_format));
}

}  // namespace tessaline
