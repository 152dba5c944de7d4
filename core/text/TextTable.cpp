#include "core/text/TextTable.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <utility>
#include <system_error>

namespace tessaline {

namespace {

constexpr char kFieldSeparator = '\t';
constexpr char kEscape = '\\';
constexpr char kCommentMark = '#';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxNumberDigits = 5;
// The piece a file is read in: a stream whose size is unknown is read only
// up to one piece beyond the size limit.
constexpr std::size_t kReadPiece = 64 * 1024;
constexpr auto kMaxBytes = static_cast<std::size_t>(kMaxTableFileSize);

// 1 to kMaxTextNumber written in decimal digits only, or 0.
int parseNumber(std::string_view field) {
    if (field.empty() || field.size() > kMaxNumberDigits) return 0;
    int number = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number <= kMaxTextNumber ? number : 0;
}

// \n is a line break, \t a TAB and \\ a backslash; any other backslash is
// kept, so that a path or a stray backslash in a text needs no doubling.
// Calls found(position, character) for each escape of field, in order. The
// escapes are ASCII, so they are found in the UTF-8 bytes as they are.
template <typename Found>
void forEachEscape(std::string_view field, Found found) {
    std::size_t escape = field.find(kEscape);
    while (escape != std::string_view::npos && escape + 1 < field.size()) {
        const char next = field[escape + 1];
        if (next == 'n' || next == 't' || next == kEscape) {
            found(escape, next == 'n' ? '\n' : next == 't' ? '\t' : kEscape);
            escape = field.find(kEscape, escape + 2);
        } else {
            escape = field.find(kEscape, escape + 1);
        }
    }
}

std::string unescape(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    std::size_t copied = 0;
    forEachEscape(field, [&](std::size_t at, char character) {
        text.append(field.substr(copied, at - copied));
        text += character;
        copied = at + 2;
    });
    text.append(field.substr(copied));
    return text;
}

// Whether the text of field is longer than a fetched text may be, counted in
// UTF-16 units as the texts are shown. No character has more units than
// bytes, so only a field of more bytes than the limit is counted.
bool tooLong(std::string_view field) {
    constexpr auto kLimit = static_cast<std::size_t>(kTextBufferLength);
    return field.size() > kLimit && FromUtf8(unescape(field)).size() > kLimit;
}

bool isBlankOrComment(std::string_view line) {
    const std::size_t visible = line.find_first_not_of(" \t\n\v\f\r");
    if (visible == std::string_view::npos) return true;
    if (static_cast<unsigned char>(line[visible]) < 0x80) return line[visible] == kCommentMark;
    // Spaces beyond ASCII (no-break, ideographic, ...) are rare enough at a
    // line's start to be looked at in UTF-16.
    const std::u16string text = FromUtf8(line.substr(visible));
    const auto first = std::find_if(text.begin(), text.end(), [](char16_t c) { return !IsSpace(c); });
    return first == text.end() || *first == u'#';
}

}  // namespace

int TextTable::load(const std::filesystem::path &path) {
    m_errorLine = 0;
    std::error_code error;
    // Some systems open a folder as a stream that fails at the first read;
    // it is no table either way.
    if (std::filesystem::is_directory(path, error)) return kTableCannotOpen;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return kTableCannotOpen;
    // Files under /proc and pipes report size 0 or none, so emptiness is
    // judged by what could be read, and the size only guards against a huge
    // file before it is read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxBytes) return kTableTooLarge;
    return load(in, error || size == 0 ? kReadPiece : static_cast<std::size_t>(size) + 1);
}

int TextTable::load(std::istream &in) { return load(in, kReadPiece); }

int TextTable::load(std::istream &in, std::size_t firstPiece) {
    m_errorLine = 0;
    std::string bytes;
    try {
        for (std::size_t piece = firstPiece; in && bytes.size() <= kMaxBytes; piece = kReadPiece) {
            const std::size_t before = bytes.size();
            bytes.resize(before + piece);
            in.read(bytes.data() + before, static_cast<std::streamsize>(piece));
            bytes.resize(before + static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::bad_alloc &) {
        return kTableFileAllocation;
    }
    if (in.bad()) return kTableReadError;
    if (bytes.size() > kMaxBytes) return kTableTooLarge;
    if (bytes.empty()) return kTableEmptyFile;
    return adopt(std::move(bytes));
}

int TextTable::parse(std::string_view bytes) {
    m_errorLine = 0;
    if (bytes.empty()) return kTableEmptyFile;
    if (bytes.size() > kMaxBytes) return kTableTooLarge;
    try {
        return adopt(std::string(bytes));
    } catch (const std::bad_alloc &) {
        return kTableEntryAllocation;
    }
}

int TextTable::adopt(std::string &&contents) {
    if (std::string_view(contents).starts_with(kByteOrderMark)) contents.erase(0, kByteOrderMark.size());
    // A sequence cut off at the end counts as an error too.
    if (!IsValidUtf8(contents)) return kTableNotUtf8;
    try {
        std::vector<Entry> entries;
        std::vector<Field> fields;
        int languages = 0;
        const int status = parseLines(contents, entries, fields, languages);
        if (status < 1) return status;
        std::sort(entries.begin(), entries.end(),
                  [](const Entry &a, const Entry &b) { return a.number < b.number; });
        m_contents.swap(contents);
        m_entries.swap(entries);
        m_fields.swap(fields);
        m_languages = languages;
        return status;
    } catch (const std::bad_alloc &) {
        return kTableEntryAllocation;
    }
}

int TextTable::parseLines(std::string_view contents, std::vector<Entry> &entries, std::vector<Field> &fields,
                          int &languages) {
    constexpr auto npos = std::string_view::npos;
    std::vector<bool> seen(kMaxTextNumber + 1);
    int lineNumber = 0;
    for (std::size_t lineStart = 0; lineStart <= contents.size();) {
        std::size_t lineEnd = contents.find('\n', lineStart);
        if (lineEnd == npos) lineEnd = contents.size();
        std::string_view line = contents.substr(lineStart, lineEnd - lineStart);
        const std::size_t offset = lineStart;
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (isBlankOrComment(line)) continue;

        // The number, then one text per language: as many as the first entry
        // has, which says how many languages the table holds.
        const std::size_t numberEnd = line.find(kFieldSeparator);
        const int number = numberEnd == npos ? 0 : parseNumber(line.substr(0, numberEnd));
        if (number == 0) return lineError(kTableMissingTextBase, lineNumber);
        Entry entry;
        entry.number = number;
        entry.firstField = fields.size();
        int texts = 0;
        for (std::size_t start = numberEnd + 1;; ++texts) {
            std::size_t end = line.find(kFieldSeparator, start);
            if (end == npos) end = line.size();
            if (end == start || texts == kMaxTableLanguages) return lineError(kTableMissingTextBase, lineNumber);
            fields.push_back({offset + start, end - start});
            if (end == line.size()) break;
            start = end + 1;
        }
        ++texts;
        if (languages == 0) languages = texts;
        if (texts != languages) return lineError(kTableMissingTextBase, lineNumber);
        if (seen[static_cast<std::size_t>(number)]) return lineError(kTableDuplicateBase, lineNumber);
        seen[static_cast<std::size_t>(number)] = true;
        for (int language = 0; language < languages; ++language) {
            const Field &field = fields[entry.firstField + static_cast<std::size_t>(language)];
            if (tooLong(contents.substr(field.start, field.length)))
                return lineError(kTableTextTooLongBase, lineNumber);
        }
        entries.push_back(entry);
    }
    return static_cast<int>(entries.size());
}

int TextTable::lineError(int base, int line) {
    m_errorLine = line;
    if (base == kTableDuplicateBase) return base - line;
    return base - std::min(line, kTableLinesPerRange);
}

std::u16string TextTable::text(int number, int language) const {
    if (language < 0 || language >= m_languages) return {};
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
                                     [](const Entry &entry, int wanted) { return entry.number < wanted; });
    if (it == m_entries.end() || it->number != number) return {};
    const Field &field = m_fields[it->firstField + static_cast<std::size_t>(language)];
    return FromUtf8(unescape(std::string_view(m_contents).substr(field.start, field.length)));
}

}  // namespace tessaline
