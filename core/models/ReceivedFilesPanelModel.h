// The files that arrived with the last decrypted message: a row each with the
// file's name, its size and a Save button, and after a save the word that it
// was saved. A new decryption empties every row first, so that no file of an
// earlier message is taken for one of the new; the rows are shown in decrypt
// mode only, and only while one holds a file.
#pragma once

#include "core/models/FileFolder.h"
#include "core/models/DialogHost.h"
#include "core/message/AttachedFile.h"
#include "core/text/SizeText.h"

#include <array>
#include <functional>
#include <span>
#include <string>

namespace tessaline {

// The rows a message fills, one per attachment record it can carry.
inline constexpr int kReceivedFileRows = 3;

// What one row's controls show; both front-ends set them from it as it is.
struct ReceivedFileRow {
    bool filled = false;
    bool shown = false;  // filled, and the panel shown
    std::u16string name;
    std::u16string sizeText;  // whole kilobytes
    bool saved = false;
    std::u16string savedText;  // beside the row once saved, else empty
};

struct ReceivedFilesPanelView {
    bool visible = false;
    std::u16string saveCaption;  // the rows' Save buttons, without access key
    std::u16string fileName;     // what a screen reader calls a row's name
    std::array<ReceivedFileRow, kReceivedFileRows> rows;
};

class ReceivedFilesPanelModel {
public:
    // format: how the front-end's locale writes numbers.
    ReceivedFilesPanelModel(DialogHost &dialogs, NumberFormat format = {});

    const ReceivedFilesPanelView &view() const { return m_view; }
    // Called after every change of the view, so that the panel shows it.
    void setViewChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // Where the save dialog starts.
    void setFileFolder(std::u16string folder) { m_folder = FileFolder(std::move(folder)); }

    // Row k takes files[k], and a row without a file is empty; a file whose
    // contents the record broke off before is not offered, since saving it would save nothing or, worse, an
    // earlier file's contents under the new name.
    void receive(std::span<const AttachedFile> files);
    void setDecryptMode(bool decrypt);
    void languageChanged();
    // Asks where to save row k's file, offering a name that is safe on this
    // system, and writes it there; a failure is said.
    void cmdAppendSaveFileClicked(int k);

    // Row k's file as received.
    const AttachedFile &file(int k) const { return m_files[static_cast<std::size_t>(k)]; }

private:
    void emptyRows();
    void refresh();
    void changed() const;

    DialogHost &m_dialogs;
    NumberFormat m_format;
    FileFolder m_folder;
    std::array<AttachedFile, kReceivedFileRows> m_files;
    ReceivedFilesPanelView m_view;
    bool m_decrypt = false;
    std::function<void()> m_changed;
};

}  // namespace tessaline
