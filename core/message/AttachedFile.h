// A file that travels with a message, as the record carries it.
#pragma once

#include <cstdint>
#include <string>

namespace tessaline {

struct AttachedFile {
    std::u16string name;   // from Windows-1252
    std::string contents;  // the file's bytes, one per character of the record
    std::int64_t size = 0; // the number of contents bytes actually present
    // False when the record ended before this file's size field: only the
    // name reached the row (the record then fails with 10 * k + 2).
    bool contentsRead = false;
};

}  // namespace tessaline
