#include "core/text/LoadFailureMessage.h"

#include "core/text/TextTable.h"
#include "core/text/Unicode.h"

namespace tessaline {

namespace {

// A line feed: the message boxes of every front-end break lines on it.
constexpr std::u16string_view kLineBreak = u"\n";

// The file came with the program, so a person cannot mend it; installing the
// program again brings back the one that belongs to it.
constexpr std::u16string_view kReinstall = u"Install the application again to restore this file.";

std::u16string withLine(std::string_view message, int line) {
    return FromAscii(message) + u' ' + FromAscii(std::to_string(line)) + u'.';
}

// The design's own words for each status.
std::u16string reasonFor(int status, int line) {
    switch (status) {
    case kTableNoText:
        return u"No program text was read.";
    case kTableCannotOpen:
        return u"Cannot open file containing program text.";
    case kTableEntryAllocation:
        return u"Particular memory allocation error.";
    case kTableTooLarge:
        return u"Too much program text.";
    case kTableNotUtf8:
        return u"Text not recovered.";
    case kTableEmptyFile:
        return u"File is empty.";
    case kTableReadError:
        return u"Error reading file.";
    case kTableFileAllocation:
        return u"General memory allocation error.";
    default:
        break;
    }
    if (status < kTableDuplicateBase)
        return withLine("Duplicate in program text at line", line > 0 ? line : kTableDuplicateBase - status);
    if (status < kTableTextTooLongBase)
        return withLine("String too long at line", line > 0 ? line : kTableTextTooLongBase - status);
    if (status < kTableMissingTextBase)
        return withLine("Missing string at line", line > 0 ? line : kTableMissingTextBase - status);
    return u"Error " + FromAscii(std::to_string(status));
}

}  // namespace

std::u16string LoadFailureMessage(int status, std::u16string_view path, int line) {
    if (status >= 1) return {};
    std::u16string message = reasonFor(status, line) + std::u16string(kLineBreak) + std::u16string(path);
    // Memory that ran out is no fault of the file.
    if (status != kTableEntryAllocation && status != kTableFileAllocation)
        message += std::u16string(kLineBreak) + std::u16string(kLineBreak) + std::u16string(kReinstall);
    return message;
}

}  // namespace tessaline
