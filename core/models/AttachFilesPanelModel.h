// The files to send with the message being written, in encrypt mode: Attach
// adds one through the open-file dialog, the list shows each file's name and
// size, Remove takes the chosen one out again, and a status line gives the
// total beside the limit. What may be attached is OutgoingFiles' decision;
// this model says it in the window's words.
#pragma once

#include "core/models/FileFolder.h"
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

    bool operator==(const AttachedFileRow &) const = default;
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
    // The chosen row, which Remove and Delete take; -1 none. The list shows
    // it chosen whenever it shows the rows, also after a change of language
    // or mode.
    std::ptrdiff_t selected = -1;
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

    // Where the open-file dialog starts until a file has been chosen.
    void setFileFolder(std::u16string folder) { m_folder = FileFolder(std::move(folder)); }
    // The main window's mode; the panel shows in encrypt mode only.
    void setEncryptMode(bool encrypt);
    void languageChanged();

    void cmdAttachFileClicked();
    // The person chose a row of the list (-1: none).
    void rowChosen(std::ptrdiff_t row);
    // Remove, and Delete in the list: the chosen file goes.
    void cmdRemoveFileClicked();
    void deleteKeyPressed() { cmdRemoveFileClicked(); }

private:
    void refresh();
    void refuse(const AttachOutcome &outcome);
    void changed() const;

    DialogHost &m_dialogs;
    NumberFormat m_format;
    OutgoingFiles m_outgoing;
    // Where the last file was chosen; the dialog opens there again.
    FileFolder m_folder;
    AttachFilesPanelView m_view;
    std::function<void()> m_changed;
};

}  // namespace tessaline
