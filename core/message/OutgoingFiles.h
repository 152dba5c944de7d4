// The files that a message being written is to carry, with the decisions
// about what may be attached: the window's attachment panel and the command
// line's --attach share them, so that both refuse the same files with the
// same words.
//
// A message travels as printable lines, which take about 4/3 of the bytes
// they carry plus a line end every 50 symbols or so; mail programs may send
// the body twice (plain and formatted) and transfer-encode it once more. Two
// megabytes of files therefore make a mail of at most about 8 MB, which the
// strictest common providers (10 MB) still accept, and which a mail program
// still pastes and shows without a struggle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/message/AttachedFile.h"
#include "core/message/MessageRecord.h"

namespace tessaline {

// The most bytes that the attached files of one message may hold together.
inline constexpr std::int64_t kMaxAttachedTotal = 2 * 1024 * 1024;

enum class AttachRefusal {
    None,
    TooManyFiles,  // kMaxAttachedFiles are attached already
    NotAFile,      // a folder, a device, a pipe: nothing whose size is known
    Unreadable,    // missing, or not readable; reason says why
    NameTaken,     // a file of the same name is attached already
    OverLimit,     // the files would hold more than kMaxAttachedTotal bytes
};

struct AttachOutcome {
    AttachRefusal refusal = AttachRefusal::None;
    std::u16string path;    // the file as it was named to add
    std::u16string name;    // the name it travels under (NameTaken: the name in use)
    std::u16string reason;  // Unreadable: the system's description
    std::int64_t total = 0;  // OverLimit: what the attached files would hold with it

    bool added() const { return refusal == AttachRefusal::None; }
};

class OutgoingFiles {
public:
    // Reads the file at path (as the person named it) whole and attaches it
    // under AttachmentName of its base name, or tells why not; a refused file
    // changes nothing. Regular files only: a pipe or a device could block or
    // never end.
    AttachOutcome add(std::u16string_view path);

    // TooManyFiles when no further file can be added, so that a caller can
    // say so before anyone chooses a file; otherwise an outcome that added().
    AttachOutcome roomForMore() const;

    // Removes file k (0 for the first); other indexes, negative ones too, are
    // ignored.
    void remove(std::ptrdiff_t k);
    void clear() { m_files.clear(); }

    // In the order they were added, as the message carries them.
    const std::vector<AttachedFile> &files() const { return m_files; }
    std::int64_t totalSize() const;

private:
    std::vector<AttachedFile> m_files;
};

}  // namespace tessaline
