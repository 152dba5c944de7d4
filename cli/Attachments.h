// Files attached to a decrypted message, saved into a folder as one step that
// is undone when the command fails after it: a failed command leaves neither
// files nor the folders it created behind.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message/AttachedFile.h"

namespace tessaline::cli {

class AttachmentSaver {
public:
    explicit AttachmentSaver(std::u16string_view dir);
    // Removes what Save wrote unless Keep was called.
    ~AttachmentSaver();
    AttachmentSaver(const AttachmentSaver &) = delete;
    AttachmentSaver &operator=(const AttachmentSaver &) = delete;

    // Writes every file under a safe, unused name, creating the folder when
    // needed (not when there is nothing to save). On failure prints the
    // reason, removes what it wrote and returns false.
    bool Save(std::span<const AttachedFile> files);

    // The command succeeded: the files stay, and the user is told where they
    // are and which folders were created for them.
    void Keep();

private:
    bool saveFile(const AttachedFile &file, std::size_t index);
    void removeAll();

    std::u16string m_dir;
    std::vector<std::filesystem::path> m_createdFolders;  // outermost first
    std::vector<std::u16string> m_savedFiles;
    bool m_kept = false;
};

}  // namespace tessaline::cli
