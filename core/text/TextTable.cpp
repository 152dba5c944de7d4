#include "core/text/TextTable.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

namespace tessaline {

namespace {

constexpr char16_t kFieldSeparator = u'\t';
constexpr char16_t kEscape = u'\\';
constexpr char16_t kCommentMark = u'#';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxNumberDigits = 5;
// The piece a file is read in: a stream whose size is unknown is read only
// up to one piece beyond the size limit.
constexpr std::size_t kReadPiece = 64 * 1024;
constexpr auto kMaxBytes = static_cast<std::size_t>(kMaxTableFileSize);

// 1 to kMaxTextNumber written in decimal digits only, or 0.
int parseNumber(std::u16string_view field) {
    if (field.empty() || field.size() > kMaxNumberDigits) return 0;
    int number = 0;
    for (char16_t c : field) {
        if (c < u'0' || c > u'9') return 0;
        number = number * 10 + (c - u'0');
    }
    return number <= kMaxTextNumber ? number : 0;
}

// \n is a line break, \t a TAB and \\ a backslash; any other backslash is
// kept, so that a path or a stray backslash in a text needs no doubling.
// Calls found(position, character) for each escape of field, in order.
template <typename Found>
void forEachEscape(std::u16string_view field, Found found) {
    std::size_t escape = field.find(kEscape);
    while (escape != std::u16string_view::npos && escape + 1 < field.size()) {
        const char16_t next = field[escape + 1];
        if (next == u'n' || next == u't' || next == kEscape) {
            found(escape, next == u'n' ? u'\n' : next == u't' ? u'\t' : kEscape);
            escape = field.find(kEscape, escape + 2);
        } else {
            escape = field.find(kEscape, escape + 1);
        }
    }
}

std::u16string unescape(std::u16string_view field) {
    std::u16string text;
    text.reserve(field.size());
    std::size_t copied = 0;
    forEachEscape(field, [&](std::size_t at, char16_t character) {
        text.append(field.substr(copied, at - copied));
        text += character;
        copied = at + 2;
    });
    text.append(field.substr(copied));
    return text;
}

std::size_t unescapedLength(std::u16string_view field) {
    std::size_t length = field.size();
    forEachEscape(field, [&](std::size_t, char16_t) { --length; });
    return length;
}

bool isBlankOrComment(std::u16string_view line) {
    const auto visible = std::find_if(line.begin(), line.end(), [](char16_t c) { return !IsSpace(c); });
    return visible == line.end() || *visible == kCommentMark;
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
    return load(in);
}

int TextTable::load(std::istream &in) {
    m_errorLine = 0;
    std::string bytes;
    try {
        while (in && bytes.size() <= kMaxBytes) {
            const std::size_t before = bytes.size();
            bytes.resize(before + kReadPiece);
            in.read(bytes.data() + before, static_cast<std::streamsize>(kReadPiece));
            bytes.resize(before + static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::bad_alloc &) {
        return kTableFileAllocation;
    }
    if (in.bad()) return kTableReadError;
    if (bytes.size() > kMaxBytes) return kTableTooLarge;
    if (bytes.empty()) return kTableEmptyFile;
    return parse(bytes);
}

int TextTable::parse(std::string_view bytes) {
    m_errorLine = 0;
    if (bytes.empty()) return kTableEmptyFile;
    if (bytes.size() > kMaxBytes) return kTableTooLarge;
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    // A sequence cut off at the end counts as an error too.
    if (!IsValidUtf8(bytes)) return kTableNotUtf8;
    try {
        std::u16string contents = FromUtf8(bytes);
        std::vector<Entry> entries;
        const int status = parseLines(contents, entries);
        if (status < 1) return status;
        std::sort(entries.begin(), entries.end(),
                  [](const Entry &a, const Entry &b) { return a.number < b.number; });
        m_contents.swap(contents);
        m_entries.swap(entries);
        return status;
    } catch (const std::bad_alloc &) {
        return kTableEntryAllocation;
    }
}

int TextTable::parseLines(std::u16string_view contents, std::vector<Entry> &entries) {
    constexpr auto npos = std::u16string_view::npos;
    std::vector<bool> seen(kMaxTextNumber + 1);
    int lineNumber = 0;
    for (std::size_t lineStart = 0; lineStart <= contents.size();) {
        std::size_t lineEnd = contents.find(u'\n', lineStart);
        if (lineEnd == npos) lineEnd = contents.size();
        std::u16string_view line = contents.substr(lineStart, lineEnd - lineStart);
        const std::size_t offset = lineStart;
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (line.ends_with(u'\r')) line.remove_suffix(1);
        if (isBlankOrComment(line)) continue;

        // Exactly three fields: the number and one text per language.
        const std::size_t first = line.find(kFieldSeparator);
        const std::size_t second = first == npos ? npos : line.find(kFieldSeparator, first + 1);
        const bool threeFields = second != npos && line.find(kFieldSeparator, second + 1) == npos;
        const int number = threeFields ? parseNumber(line.substr(0, first)) : 0;
        if (number == 0) return lineError(kTableMissingTextBase, lineNumber);
        Entry entry;
        entry.number = number;
        entry.start[0] = offset + first + 1;
        entry.length[0] = second - first - 1;
        entry.start[1] = offset + second + 1;
        entry.length[1] = line.size() - second - 1;
        for (std::size_t length : entry.length) {
            if (length == 0) return lineError(kTableMissingTextBase, lineNumber);
        }
        if (seen[static_cast<std::size_t>(number)]) return lineError(kTableDuplicateBase, lineNumber);
        seen[static_cast<std::size_t>(number)] = true;
        for (int language = 0; language < kTableLanguageCount; ++language) {
            const std::u16string_view text = contents.substr(entry.start[language], entry.length[language]);
            if (unescapedLength(text) > static_cast<std::size_t>(kTextBufferLength))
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
    if (language < 0 || language >= kTableLanguageCount) return {};
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
                                     [](const Entry &entry, int wanted) { return entry.number < wanted; });
    if (it == m_entries.end() || it->number != number) return {};
    return unescape(std::u16string_view(m_contents).substr(it->start[language], it->length[language]));
}

}  // namespace tessaline
