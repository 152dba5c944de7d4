#include "core/message/MessageRecord.h"

#include <algorithm>

#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace {

// Room for a decimal size and its two separators.
constexpr std::size_t kFieldOverhead = 24;

constexpr char16_t kMended = u'_';

// The leading decimal number of field (0 when it does not start with a digit),
// no larger than limit. Records made by other programs may hold anything
// here; clamping while reading keeps huge numbers from overflowing and sizes
// within the record.
std::size_t leadingNumber(std::string_view field, std::size_t limit) {
    std::size_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<std::size_t>(c - '0');
        if (value >= limit) return limit;
    }
    return value;
}

bool isControl(char32_t c) { return c < 32 || (c >= 127 && c < 160); }

}  // namespace

std::u16string AttachmentName(std::u16string_view baseName) {
    std::u16string name;
    name.reserve(baseName.size());
    for (std::size_t i = 0, units = 0; i < baseName.size(); i += units) {
        const char32_t c = CodePointAt(baseName, i, &units);
        // Whatever the code page holds is a single UTF-16 unit.
        name += isControl(c) || Windows1252Code(c) < 0 ? kMended : static_cast<char16_t>(c);
    }
    return name;
}

std::string BuildMessageRecord(std::string_view textBytes, std::span<const AttachedFile> files) {
    const std::size_t count = std::min<std::size_t>(files.size(), kMaxAttachedFiles);
    std::size_t size = textBytes.size() + kFieldOverhead;
    for (std::size_t k = 0; k < count; ++k) size += files[k].name.size() + files[k].contents.size() + kFieldOverhead;
    std::string record;
    record.reserve(size);
    record += std::to_string(textBytes.size());
    record += kRecordSeparator;
    record += textBytes;
    for (std::size_t k = 0; k < count; ++k) {
        const AttachedFile &file = files[k];
        record += ToWindows1252(AttachmentName(file.name));
        record += kRecordSeparator;
        record += std::to_string(file.contents.size());
        record += kRecordSeparator;
        record += file.contents;
    }
    // The reader stops after the third record, so no list end follows it.
    if (count < kMaxAttachedFiles) record += kRecordSeparator;
    return record;
}

ReceivedRecord ReadMessageRecord(std::string_view record) {
    ReceivedRecord received;
    std::size_t tab = record.find(kRecordSeparator);
    if (tab == std::string_view::npos) {
        received.error = kErrorNoTab;
        return received;
    }
    std::size_t pos = tab + 1;
    const std::size_t textLength = leadingNumber(record.substr(0, tab), record.size() - pos);
    received.text = record.substr(pos, textLength);
    received.textRead = true;
    pos += textLength;

    for (int k = 0; k < kMaxAttachedFiles; ++k) {
        const int errorBase = k * kAttachmentErrorStep;
        tab = record.find(kRecordSeparator, pos);
        if (tab == std::string_view::npos) {
            received.error = errorBase + kErrorNoNameTab;
            return received;
        }
        if (tab == pos) return received;  // empty name: end of the list

        AttachedFile &row = received.files.emplace_back();
        row.name = FromWindows1252(record.substr(pos, tab - pos));
        pos = tab + 1;

        tab = record.find(kRecordSeparator, pos);
        if (tab == std::string_view::npos) {
            received.error = errorBase + kErrorNoSizeTab;
            return received;
        }
        const std::size_t contentsStart = tab + 1;
        const std::size_t size = leadingNumber(record.substr(pos, tab - pos), record.size() - contentsStart);
        row.contents = record.substr(contentsStart, size);
        row.size = static_cast<std::int64_t>(size);
        row.contentsRead = true;
        pos = contentsStart + size;
    }
    return received;
}

}  // namespace tessaline
