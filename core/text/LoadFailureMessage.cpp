#include "core/text/LoadFailureMessage.h"

#include "core/text/TextTable.h"
#include "core/text/Unicode.h"

namespace tessaline {

namespace {

std::u16string withLine(std::string_view message, int line) {
    return FromAscii(message) + u' ' + FromAscii(std::to_string(line)) + u'.';
}

}  // namespace

std::u16string LoadFailureMessage(int status, std::u16string_view path, int line) {
    if (status >= 1) return {};
    switch (status) {
    case kTableNoText:
        return u"No program text was read.";
    case kTableCannotOpen:
        // A line feed: the message boxes of every front-end break lines on it.
        return u"Cannot open file containing program text.\n" + std::u16string(path);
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

}  // namespace tessaline
