/*
 * Keeps the received-files panel's view in step with the files and the mode. receive copies up to
 * kReceivedFileRows readable attachments into m_files and fills their rows. Both receive and
 * setDecryptMode end in refresh, which works out what is shown. The save command takes a row's
 * copy from m_files, asks the DialogHost for a path starting in m_folder, writes the bytes whole
 * and marks the row saved. Each change of the view is announced through changed.
 */
#include "core/models/ReceivedFilesPanelModel.h"

#include "core/files/SafeFileName.h"
#include "core/message/StatusText.h"
#include "core/platform/FileWriter.h"
#include "core/platform/FilePath.h"
#include "core/text/Caption.h"
#include "core/text/ControlEscapes.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

#include <algorithm>
#include <string>

namespace tessaline {

namespace {

}  // namespace

ReceivedFilesPanelModel::ReceivedFilesPanelModel(DialogHost &dialogs, NumberFormat format)
    : m_dialogs(dialogs), m_format(std::move(format)) {
    // Fills the captions before any view is read; no callback is set yet, so nothing is announced.
    languageChanged();
}

void ReceivedFilesPanelModel::emptyRows() {
    m_files = {};
    for (ReceivedFileRow &row : m_view.rows)
        row = {};
}

void ReceivedFilesPanelModel::receive(std::span<const AttachedFile> files) {
    emptyRows();
    // Extra files are dropped: five attachments fill rows 0 to 2 only.
    const std::size_t count = std::min<std::size_t>(files.size(), kReceivedFileRows);
    for (std::size_t k = 0; k < count; ++k) {
        // An unread record leaves both its row and m_files[k] empty, so a later row keeps its own
        // index.
        if (!files[k].contentsRead)
            continue;
        m_files[k] = files[k];
        ReceivedFileRow &row = m_view.rows[k];
        row.filled = true;
        // The sender chose the name: its control characters are shown as
        // escapes, so that they neither break nor reorder the row.
        row.name = EscapeControls(files[k].name);
        row.sizeText = FormatKilobytes(files[k].size, ProgramNumberFormat(m_format));
    }
    refresh();
}

void ReceivedFilesPanelModel::setDecryptMode(bool decrypt) {
    // Passed on every showing of the main window; only a change is told.
    if (m_decrypt == decrypt)
        return;
    m_decrypt = decrypt;
    refresh();
}

void ReceivedFilesPanelModel::refresh() {
    // A filled row in encrypt mode stays hidden, and so does an empty panel in decrypt mode.
    m_view.visible = m_decrypt && std::any_of(m_view.rows.begin(), m_view.rows.end(),
                                              [](const ReceivedFileRow &row) { return row.filled; });
    for (ReceivedFileRow &row : m_view.rows)
        row.shown = m_view.visible && row.filled;
    changed();
}

void ReceivedFilesPanelModel::changed() const {
    // Until setViewChanged is called, changes go unannounced.
    if (m_changed)
        m_changed();
}

void ReceivedFilesPanelModel::languageChanged() {
    m_view.saveCaption = GetPlainProgramText(entries::kSaveFileCaption);
    m_view.fileName = GetPlainProgramText(entries::kReceivedFileName);
    for (ReceivedFileRow &row : m_view.rows)
        row.savedText = row.saved ? GetProgramText(entries::kFileSaved) : std::u16string();
    changed();
}

void ReceivedFilesPanelModel::cmdAppendSaveFileClicked(int k) {
    // k comes from the front-end; an index out of range or an empty row is ignored.
    if (k < 0 || k >= kReceivedFileRows)
        return;
    ReceivedFileRow &row = m_view.rows[static_cast<std::size_t>(k)];
    if (!row.filled)
        return;
    const AttachedFile &file = m_files[static_cast<std::size_t>(k)];
    std::u16string suggested = SafeBaseName(file.name);
    // A name with nothing safe left is replaced by the row's number counted from 1, so row 0 gives
    // 1.
    if (suggested.empty())
        suggested = NumberedFileName(static_cast<std::size_t>(k) + 1);
    const std::u16string path =
        m_dialogs.chooseFile({FileDialogKind::Save, m_view.saveCaption, m_folder.start(), suggested});
    // An empty path means the dialog was cancelled.
    if (path.empty())
        return;
    // The folder is remembered even when the write below fails.
    m_folder.chosen(path);
    FileWriteError error;
    if (!WriteWholeFile(path, file.contents, &error)) {
        // On failure the row stays unsaved, so the person can try again.
        m_dialogs.show({FileNotSavedText(NativeSeparators(path), error.reason, error.leftIncomplete),
                        GetProgramText(entries::kErrorTitle), DialogIcon::Exclamation, DialogButtons::Ok});
        return;
    }
    row.saved = true;
    row.savedText = GetProgramText(entries::kFileSaved);
    changed();
}

}  // namespace tessaline
