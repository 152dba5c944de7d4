#include "core/message/OutgoingFiles.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "core/platform/FilePath.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace fs = std::filesystem;

namespace {

AttachOutcome Refused(AttachRefusal refusal, std::u16string_view path) {
    AttachOutcome outcome;
    outcome.refusal = refusal;
    outcome.path = path;
    return outcome;
}

// The C library's description of the error that the last open or read left,
// the words the person meets for it everywhere else.
std::u16string ErrnoText(int error) { return FromUtf8(std::generic_category().message(error != 0 ? error : EIO)); }

AttachOutcome Unreadable(std::u16string_view path, int error) {
    AttachOutcome outcome = Refused(AttachRefusal::Unreadable, path);
    outcome.reason = ErrnoText(error);
    return outcome;
}

// Names compare as the receiver's file system would, without regard to case;
// what the name field carries is all in the code page.
bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return UpperInCodePage(x) == UpperInCodePage(y);
           });
}

}  // namespace

std::int64_t OutgoingFiles::totalSize() const {
    std::int64_t total = 0;
    for (const AttachedFile &file : m_files) total += file.size;
    return total;
}

AttachOutcome OutgoingFiles::roomForMore() const {
    if (m_files.size() >= std::size_t{kMaxAttachedFiles}) return Refused(AttachRefusal::TooManyFiles, {});
    return {};
}

AttachOutcome OutgoingFiles::add(std::u16string_view path) {
    if (m_files.size() >= std::size_t{kMaxAttachedFiles}) return Refused(AttachRefusal::TooManyFiles, path);

    const fs::path file = FilePath(path);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        // The open's own reason, so that a missing file reads as it does
        // everywhere else, and a folder that may not be entered is told apart.
        errno = 0;
        const std::ifstream missing(file, std::ios::binary);
        AttachOutcome outcome = Refused(AttachRefusal::Unreadable, path);
        if (!missing.is_open()) outcome.reason = ErrnoText(errno);
        return outcome;
    }
    if (!fs::is_regular_file(status)) return Refused(AttachRefusal::NotAFile, path);

    const std::u16string name = AttachmentName(FromFilePath(file.filename()));
    for (const AttachedFile &attached : m_files) {
        // The receiver could not tell two files of one name apart.
        if (SameName(attached.name, name)) {
            AttachOutcome outcome = Refused(AttachRefusal::NameTaken, path);
            outcome.name = attached.name;
            return outcome;
        }
    }

    // Refused by its size before a byte is read: a file of gigabytes costs
    // nothing to turn away.
    const std::int64_t room = kMaxAttachedTotal - totalSize();
    const std::uintmax_t sizeOnDisk = fs::file_size(file, ec);
    const std::int64_t size = ec ? 0 : static_cast<std::int64_t>(std::min<std::uintmax_t>(sizeOnDisk, INT64_MAX));
    if (size > room) {
        AttachOutcome outcome = Refused(AttachRefusal::OverLimit, path);
        outcome.total = totalSize() + size;
        return outcome;
    }

    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return Unreadable(path, errno);
    // One byte more than the room tells a file that grew since it was looked at.
    std::string contents(static_cast<std::size_t>(room) + 1, '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (in.bad()) return Unreadable(path, errno);
    contents.resize(static_cast<std::size_t>(in.gcount()));
    const auto read = static_cast<std::int64_t>(contents.size());
    if (read > room) {
        AttachOutcome outcome = Refused(AttachRefusal::OverLimit, path);
        outcome.total = totalSize() + std::max(size, read);
        return outcome;
    }

    AttachedFile &attached = m_files.emplace_back();
    attached.name = name;
    attached.size = read;
    attached.contents = std::move(contents);
    attached.contentsRead = true;

    AttachOutcome outcome;
    outcome.path = path;
    outcome.name = name;
    return outcome;
}

void OutgoingFiles::remove(std::ptrdiff_t k) {
    if (k >= 0 && static_cast<std::size_t>(k) < m_files.size()) m_files.erase(m_files.begin() + k);
}

}  // namespace tessaline
