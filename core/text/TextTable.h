// The numbered user-interface texts, one column per language, read from a
// UTF-8 table file. The file format is described in the header comment of the
// application's table, tsn_e.dat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// Results of TextTable::load and TextTable::parse. One or more is success: the
// number of entries read. Zero and below are errors, and the table then keeps
// what it held before.
inline constexpr int kTableNoText = 0;            // the file holds no entry
inline constexpr int kTableCannotOpen = -1;
inline constexpr int kTableEntryAllocation = -2;  // memory ran out while storing entries
inline constexpr int kTableTooLarge = -3;         // file larger than kMaxTableFileSize
inline constexpr int kTableNotUtf8 = -4;          // the bytes are not valid UTF-8
inline constexpr int kTableEmptyFile = -6;
inline constexpr int kTableReadError = -7;
inline constexpr int kTableFileAllocation = -8;   // memory ran out while reading the file

// Errors at a line of the file are the base minus the line number. Each range
// has room for 500 lines; a fault further down gives the last code of its
// range, and TextTable::errorLine tells the true line.
inline constexpr int kTableMissingTextBase = -500;   // -501 .. -1000
inline constexpr int kTableTextTooLongBase = -1000;  // -1001 .. -1500
inline constexpr int kTableDuplicateBase = -1500;    // below -1500, no upper line limit
inline constexpr int kTableLinesPerRange = 500;

// A fetched text has at most this many characters (UTF-16 code units); the
// loader refuses a longer one.
inline constexpr int kTextBufferLength = 1024;
inline constexpr int kMaxTextNumber = 32767;
inline constexpr std::int64_t kMaxTableFileSize = 16 * 1024 * 1024;

// A table holds texts of one to this many languages, one column each: as many
// as the program has language indexes.
inline constexpr int kMaxTableLanguages = 6;

class TextTable {
public:
    // Reads the table file at path. Returns a status as above.
    int load(const std::filesystem::path &path);

    // The same for a stream opened in binary mode: a failed read is
    // kTableReadError.
    int load(std::istream &in);

    // The same for file contents already in memory.
    int parse(std::string_view bytes);

    // Entry number in column language (0 the first), or the empty string
    // when there is no such entry or column.
    std::u16string text(int number, int language) const;

    // How many languages (text columns) the table holds; 0 before a load.
    int languageCount() const { return m_languages; }

    // After a line-numbered error: the line at fault (1-based); otherwise 0.
    int errorLine() const { return m_errorLine; }

    int entryCount() const { return static_cast<int>(m_entries.size()); }

private:
    // Where an entry's texts lie in the file's bytes, escapes unresolved:
    // every start of the program reads the whole table but shows only a few
    // texts, so a text is only decoded when it is asked for.
    struct Field {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    struct Entry {
        int number = 0;
        std::size_t firstField = 0;  // its languages' texts, in order, in the fields
    };

    // load with the first read's size: a file's own size, with one byte
    // more to see its end, takes no more room than the table needs.
    int load(std::istream &in, std::size_t firstPiece);
    // parse for bytes that become the table's own contents, not copied.
    int adopt(std::string &&contents);
    int parseLines(std::string_view contents, std::vector<Entry> &entries, std::vector<Field> &fields,
                   int &languages);
    int lineError(int base, int line);

    std::string m_contents;  // UTF-8, checked
    std::vector<Entry> m_entries;  // by number
    std::vector<Field> m_fields;
    int m_languages = 0;
    int m_errorLine = 0;
};

}  // namespace tessaline
