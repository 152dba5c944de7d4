// The files to send with the message being written, in encrypt mode: Attach
// adds one through the open-file dialog, the list shows each file's name and
// size, Remove takes the chosen one out again, and a status line gives the
// total beside the limit. What may be attached is OutgoingFiles' decision;
// this model says it in the window's words.
#pragma once

#include "core/models/DialogHost.h"
#include "core/message/OutgoingFiles.h"
#include "core/text/SizeText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessaline {

struct AttachedFileRow {
    std::u16string name;
    std::u16string sizeText;  // whole kilobytes
};

struct AttachFilesPanelView {
    bool visible = true;  // in encrypt mode
    std::u16string attachCaption;
    std::u16string removeCaption;
    std::u16string listName;  // what a screen reader calls the list
    std::vector<AttachedFileRow> rows;
    bool listVisible = false;
    bool removeEnabled = false;
    std::u16string totalText;
    // The row to select; -1 none. Changes with selectionSerial.
    std::ptrdiff_t selected = -1;
    std::uint64_t selectionSerial = 0;
    // Changes when Attach is to take the focus (the list has been emptied).
    std::uint64_t attachFocusSerial = 0;
};

class AttachFilesPanelModel {
public:
    AttachFilesPanelModel(DialogHost &dialogs, std::u16string folder, NumberFormat format = {});

    const AttachFilesPanelView &view() const { return m_view; }
    // Called after every change of the view, so that the panel shows it.
    void setViewChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // What the next encryption carries; kept while decrypt mode is shown.
    const std::vector<AttachedFile> &files() const { return m_outgoing.files(); }

    void setEncryptMode(bool encrypt);
    void cmdAttachFile_Click();
    // Removes the list's row (the chosen one; -1 when none is).
    void cmdRemoveFile_Click(std::ptrdiff_t row);
    void SetLanguageDependentText();

private:
    void refresh();
    void refuse(const AttachOutcome &outcome);
    void select(std::ptrdiff_t row);
    void changed() const;

    DialogHost &m_dialogs;
    NumberFormat m_format;
    OutgoingFiles m_outgoing;
    // Where the last file was chosen; the dialog opens there again.
    std::u16string m_folder;
    AttachFilesPanelView m_view;
    std::function<void()> m_changed;
};

}  // namespace tessaline
