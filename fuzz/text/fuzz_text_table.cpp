// Any bytes given to the table loader: no crash, and the status always agrees
// with what the table reports afterwards.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text/TextTable.h"

using namespace tessaline;

namespace {

bool statusAgreesWithLine(int status, int line) {
    if (status >= kTableNoText) return line == 0;
    if (status < kTableDuplicateBase) return line >= 1 && status == kTableDuplicateBase - line;
    if (status < kTableMissingTextBase) {
        const int base = status < kTableTextTooLongBase ? kTableTextTooLongBase : kTableMissingTextBase;
        const int shown = line < kTableLinesPerRange ? line : kTableLinesPerRange;
        return line >= 1 && status == base - shown;
    }
    return line == 0 && (status == kTableEmptyFile || status == kTableNotUtf8 || status == kTableTooLarge);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TextTable table;
    const int status = table.parse(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!statusAgreesWithLine(status, table.errorLine())) __builtin_trap();
    // A positive status must equal the entry count, and any other status must leave the table
    // empty.
    if ((status >= 1) != (table.entryCount() > 0) || (status >= 1 && status != table.entryCount())) {
        __builtin_trap();
    }
    return 0;
}
