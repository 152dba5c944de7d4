// The message record: what is compressed and enciphered for one message.
//
//   <text length in decimal> TAB <text> [attachment records] TAB
//
// An attachment record is <file name> TAB <size in decimal> TAB <contents>,
// with no separator behind the contents; at most three of them, the list
// ending at an empty file name, which is left out behind a third record.
// The record is bytes: the text and the names in Windows-1252, the contents
// as the files hold them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message/AttachedFile.h"

namespace tessaline {

inline constexpr char kRecordSeparator = '\t';
inline constexpr int kMaxAttachedFiles = 3;

// Record error numbers. A failing attachment record k (0, 1, 2) gives
// k * kAttachmentErrorStep + kErrorNoNameTab or + kErrorNoSizeTab.
inline constexpr int kErrorNoTab = -1;
inline constexpr int kErrorNoNameTab = 1;
inline constexpr int kErrorNoSizeTab = 2;
inline constexpr int kAttachmentErrorStep = 10;

// The name an attached file travels under: baseName with every character
// the name field cannot carry replaced by "_": TAB (the field's end), the
// other control characters, and what Windows-1252 cannot hold (it would
// arrive as "?", which no Windows file name may contain). A surrogate pair is
// one character and becomes one "_". Never empty for a non-empty baseName.
std::u16string AttachmentName(std::u16string_view baseName);

// "<byte count>\t<bytes>" followed by one attachment record per file (at most
// kMaxAttachedFiles; names through AttachmentName) and, unless there are
// three, the end-of-list TAB. The count is the number of bytes of the text's
// single-byte form, so writer and reader agree. Without files this is
// "<byte count>\t<bytes>\t", the record every message had before files
// could be sent.
std::string BuildMessageRecord(std::string_view textBytes, std::span<const AttachedFile> files);

struct ReceivedRecord {
    int error = 0;          // 0, kErrorNoTab, or 10 * k + 1 / 10 * k + 2
    bool textRead = false;  // the text field was reached (error is not -1)
    std::string text;       // the text's bytes (Windows-1252)
    // Attachment rows 0, 1, ... in order, as far as the record carried them,
    // the failing one included when only its name was read. Rows beyond the
    // list are not part of the record and stay as they were.
    std::vector<AttachedFile> files;
};

// Reads a deciphered record. Number fields give their leading decimal digits
// (0 when there are none, so "-5" reads as 0); a length or size larger than
// what the record still holds takes what is there. Never reads outside the
// record. Anything behind the third attachment record is ignored.
ReceivedRecord ReadMessageRecord(std::string_view record);

}  // namespace tessaline
