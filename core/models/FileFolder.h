// Where one kind of file dialog starts (the text box's Load, its Save,
// Attach, a received file's Save): in the person's documents folder at
// first, then, for the rest of the run, in the folder of the file last
// chosen through it. Without a folder the dialogs would start wherever the
// process happens to be, the program's own folder on Windows.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/platform/UserFolders.h"

namespace tessaline {

class FileFolder {
public:
    FileFolder() : m_folder(DocumentsFolder()) {}
    explicit FileFolder(std::u16string folder) : m_folder(std::move(folder)) {}

    const std::u16string &start() const { return m_folder; }

    // A path the dialog handed back, written with either separator.
    void chosen(std::u16string_view path) {
        const std::size_t slash = path.find_last_of(u"/\\");
        if (slash != std::u16string_view::npos) m_folder = std::u16string(path.substr(0, slash == 0 ? 1 : slash));
    }

private:
    std::u16string m_folder;
};

}  // namespace tessaline
