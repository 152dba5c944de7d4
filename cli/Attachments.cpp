#include "cli/Attachments.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/System.h"
#include "core/files/SafeFileName.h"
#include "core/platform/FilePath.h"
#include "core/text/ControlEscapes.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace fs = std::filesystem;

namespace {

std::u16string errnoText() { return FromUtf8(std::generic_category().message(errno != 0 ? errno : EIO)); }

// The files' names came with the message, and what the sender chose must
// not act on the terminal.
std::u16string shownPath(std::u16string_view path) { return EscapeControls(NativeSeparators(std::u16string(path))); }

void reportCannotWrite(std::u16string_view path, std::u16string_view reason) {
    PrintError(Text(entries::kCannotWrite, {shownPath(path), reason}));
}

// The folder as an absolute path without "." and ".." steps or a separator at
// its end, so that walking up from it meets every missing folder once.
fs::path cleanAbsolute(std::u16string_view dir) {
    std::error_code ec;
    fs::path p = fs::absolute(FilePath(dir), ec).lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

}  // namespace

AttachmentSaver::AttachmentSaver(std::u16string_view dir) : m_dir(dir) {}

AttachmentSaver::~AttachmentSaver() {
    if (!m_kept) removeAll();
}

bool AttachmentSaver::Save(std::span<const AttachedFile> files) {
    if (files.empty()) return true;
    // From here on a reader that goes away must give a write error, which
    // removes the files, not a signal that ends the program and leaves them.
    IgnoreBrokenPipe();
    // Every missing folder on the way is created one by one, so that exactly
    // those can be removed again.
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = cleanAbsolute(m_dir); !fs::exists(p, ec) && p.has_relative_path(); p = p.parent_path()) {
        missing.insert(missing.begin(), p);
    }
    for (const fs::path &folder : missing) {
        if (!fs::create_directory(folder, ec)) {
            reportCannotWrite(FromFilePath(folder), FromUtf8(ec.message()));
            removeAll();
            return false;
        }
        m_createdFolders.push_back(folder);
    }
    if (!fs::is_directory(FilePath(m_dir), ec)) {
        reportCannotWrite(m_dir, FromUtf8(std::generic_category().message(ENOTDIR)));
        return false;
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!saveFile(files[k], k)) {
            removeAll();
            return false;
        }
    }
    return true;
}

bool AttachmentSaver::saveFile(const AttachedFile &file, std::size_t index) {
    std::u16string base = SafeBaseName(file.name);
    if (base.empty()) base = NumberedFileName(index + 1);
    const UnusedPathOutcome unused = UnusedPath(m_dir, base);
    if (!unused.found) {
        reportCannotWrite(unused.path, unused.reason);
        return false;
    }
    const std::u16string &path = unused.path;
    // Never replace a file that appeared since the name was chosen.
    errno = 0;
    std::FILE *out = CreateNewFile(FilePath(path));
    if (!out) {
        reportCannotWrite(path, errnoText());
        return false;
    }
    m_savedFiles.push_back(path);
    errno = 0;
    const std::string &contents = file.contents;
    const bool written = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size() &&
                         std::fflush(out) == 0;
    const std::u16string reason = written ? std::u16string() : errnoText();
    errno = 0;
    if (std::fclose(out) != 0 && written) {
        reportCannotWrite(path, errnoText());
        return false;
    }
    if (!written) reportCannotWrite(path, reason);
    return written;
}

void AttachmentSaver::Keep() {
    m_kept = true;
    if (!m_createdFolders.empty()) PrintNote(Text(entries::kFolderCreated, {shownPath(m_dir)}));
    for (const std::u16string &path : m_savedFiles) PrintNote(Text(entries::kSavedAs, {shownPath(path)}));
}

void AttachmentSaver::removeAll() {
    std::error_code ec;
    for (const std::u16string &path : m_savedFiles) fs::remove(FilePath(path), ec);
    m_savedFiles.clear();
    // Innermost first; a folder that something else has put a file into
    // meanwhile is not empty and stays.
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it) fs::remove(*it, ec);
    m_createdFolders.clear();
}

}  // namespace tessaline::cli
