/*
 * Reads and writes settings files made of "[group]" sections and "key=value" lines, with keys
 * escaped by "%XX", "%UXXXX" and "\" for "/", and values escaped C-style and possibly quoted.
 * ParseIniFile cuts the data into logical lines with readLine and stores each entry under its full
 * key ("group/key") with the value still raw; UnescapeIniValue turns a raw value into text when it
 * is read, and IniFile::set stores a text through EscapeIniValue. SerializeIniFile regroups the
 * entries by their first group and writes them sorted. A duplicate key never makes a second entry:
 * the later value replaces the first, which keeps its place.
 */
#include "core/platform/posix/IniFile.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace tessaline::posix {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Its size is also the length of the UTF-16 "@ByteArray(" that valueAsText cuts off.
constexpr std::string_view kByteArrayPrefix = "@ByteArray(";
// Kinds of values that other programs store and that hold no text.
constexpr std::u16string_view kTypedPrefixes[] = {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point("};

// isLineSpecial names the only bytes readLine stops at; isBlank trims keys and values within a
// line and, unlike isLineSpace, never crosses a line end.
bool isLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isLineSpecial(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Lowercase digits without leading zeros: 0x1F gives "1f" and 0 gives "0".
std::string lowerHex(unsigned value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

// Trims space and the ASCII controls from tab to carriage return, for section names.
std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(FromAscii(a), FromAscii(b));
}

// start and length locate the line's text in data, after any skipped blank or comment lines;
// equals is the absolute offset of the first "=" outside quotes, or npos.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t equals = std::string_view::npos;
};

// One logical line: a line end inside quotes or after a backslash continues
// it, a ";" outside quotes ends it, and a line that starts with ";" is passed
// over. False at the end of the data.
bool readLine(std::string_view data, std::size_t &pos, Line &line) {
    const std::size_t n = data.size();
    bool inQuotes = false;
    line.equals = std::string_view::npos;
    std::size_t start = pos;
    while (start < n && isLineSpace(data[start])) ++start;
    std::size_t i = start;
    while (i < n) {
        while (i < n && !isLineSpecial(data[i])) ++i;
        if (i == n) break;
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && line.equals == std::string_view::npos) line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            // A line end that is the line's first byte is a blank line, so start moves past it.
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // Steps back so the next call begins at this line end, which it then skips as
                // leading space.
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < n) {
                const char next = data[i++];
                // The escaped byte is taken along, so an escaped quote, ";" or line end loses its
                // meaning; a CR LF or LF CR pair after the backslash counts as one line end.
                if (i < n && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) {  // ';' starting the line: a comment
            while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
            start = i;
        } else if (!inQuotes) {
            // Steps back onto the ";", so the next call sees it as starting a line and drops the
            // rest of that physical line as a comment.
            --i;
            break;
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    // Zero length means only blanks and comments were left.
    return line.length > 0;
}

// Examples: "@ByteArray(abc)" gives "abc", "@Rect(0 0 5 5)" and "@Invalid()" give nothing,
// "@@home" gives "@home", and "@home" stays as it is.
std::u16string valueAsText(const std::u16string &text) {
    if (!text.starts_with(u'@')) return text;
    if (text.back() == u')') {
        if (text.starts_with(u"@ByteArray(")) return text.substr(kByteArrayPrefix.size(), text.size() - kByteArrayPrefix.size() - 1);
        if (text == u"@Invalid()") return {};
        for (const std::u16string_view prefix : kTypedPrefixes)
            if (text.starts_with(prefix)) return {};
    }
    return text.starts_with(u"@@") ? text.substr(1) : text;
}

}  // namespace

// Linear search, exact and case-sensitive on the full key, group prefix included.
const IniEntry *IniFile::find(std::u16string_view key) const {
    for (const IniEntry &entry : entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

// An existing key keeps its place and gets the new value; a new one goes at the end.
void IniFile::set(std::u16string_view key, std::u16string_view value) {
    for (IniEntry &entry : entries) {
        if (entry.key == key) {
            entry.rawValue = EscapeIniValue(value);
            return;
        }
    }
    entries.push_back({std::u16string(key), EscapeIniValue(value)});
}

// A plain prefix test: "Win" also matches "Window/size", so pass a prefix that ends in "/" to test
// for one group.
bool IniFile::holdsGroup(std::u16string_view groupPrefix) const {
    for (const IniEntry &entry : entries)
        if (entry.key.starts_with(groupPrefix)) return true;
    return false;
}

// For example "[Window]\nsize = 10" gives the key "Window/size" with the raw value "10". A missing
// "]" or a line without "=" sets damaged, and parsing goes on with the rest.
IniFile ParseIniFile(std::string_view data) {
    IniFile file;
    std::size_t pos = data.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    std::u16string section;
    Line line;
    while (readLine(data, pos, line)) {
        const std::string_view text = data.substr(line.start, line.length);
        if (text.front() == '[') {
            const std::size_t close = text.find(']');
            if (close == std::string_view::npos) file.damaged = true;
            const std::string_view name =
                trimmed(close == std::string_view::npos ? text.substr(1) : text.substr(1, close - 1));
            // "[General]" in any case means no group: the keys after it get no prefix.
            if (equalsIgnoringCase(name, "general")) {
                section.clear();
                continue;
            }
            // "[%General]" is the group that is really called General.
            section = equalsIgnoringCase(name, "%general") ? FromAscii(name.substr(1)) : UnescapeIniKey(name);
            // Every later key gets this group and a "/" in front.
            section += u'/';
            continue;
        }
        if (line.equals == std::string_view::npos) {
            if (text.front() != ';') file.damaged = true;
            continue;
        }
        // Blanks before "=" are cut here; those before the key were already skipped by readLine.
        std::size_t keyEnd = line.equals;
        while (keyEnd > line.start && isBlank(data[keyEnd - 1])) --keyEnd;
        std::u16string key = section + UnescapeIniKey(data.substr(line.start, keyEnd - line.start));
        // The raw value keeps its escapes, quotes and trailing blanks, which UnescapeIniValue
        // deals with when the value is read.
        std::string_view raw = data.substr(line.equals + 1, line.start + line.length - line.equals - 1);
        while (!raw.empty() && isBlank(raw.front())) raw.remove_prefix(1);
        bool known = false;
        for (IniEntry &entry : file.entries) {
            if (entry.key == key) {
                entry.rawValue = raw;
                known = true;
                break;
            }
        }
        if (!known) file.entries.push_back({std::move(key), std::string(raw)});
    }
    return file;
}

std::string SerializeIniFile(const IniFile &file) {
    // A key's first group is its section, the rest of its groups stay in the
    // key. Sections and the keys in each are in the order of their names
    // (General, which has none, first), as the file has always been written.
    std::map<std::u16string_view, std::vector<std::u16string_view>> sections;
    // Both maps hold views into file.entries, so they are valid only while the entries are left
    // untouched.
    std::map<std::u16string_view, const std::string *> values;
    for (const IniEntry &entry : file.entries) {
        const std::u16string_view key(entry.key);
        const std::size_t slash = key.find(u'/');
        // For "a/b/c" the section is "a" and the key is written as "b\c", since EscapeIniKey turns
        // the other slashes into backslashes.
        const std::u16string_view section = slash == std::u16string_view::npos ? std::u16string_view() : key.substr(0, slash);
        sections[section].push_back(key);
        values[key] = &entry.rawValue;
    }
    std::string out;
    for (auto &[section, keys] : sections) {
        if (!out.empty()) out += '\n';
        const std::string name = EscapeIniKey(section);
        if (name.empty()) {
            out += "[General]";
        } else if (equalsIgnoringCase(name, "general")) {
            out += "[%General]";
        } else {
            out += '[' + name + ']';
        }
        out += '\n';
        // skip cuts off "section/", both for sorting and for writing.
        const std::size_t skip = section.empty() ? 0 : section.size() + 1;
        std::sort(keys.begin(), keys.end(),
                  [skip](std::u16string_view a, std::u16string_view b) { return a.substr(skip) < b.substr(skip); });
        for (const std::u16string_view key : keys) {
            out += EscapeIniKey(key.substr(skip));
            out += '=';
            out += *values[key];
            out += '\n';
        }
    }
    return out;
}

// Letters, digits, "_", "-" and "." stay as they are; for example a space becomes "%20", U+00E9
// becomes "%E9" and U+4E2D becomes "%U4E2D".
std::string EscapeIniKey(std::u16string_view key) {
    std::string out;
    out.reserve(key.size());
    for (const char16_t c : key) {
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                   c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

// The bytes are decoded from UTF-8 first, so the escapes give UTF-16 code units directly.
std::u16string UnescapeIniKey(std::string_view raw) {
    const std::u16string decoded = FromUtf8(raw);
    std::u16string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size();) {
        const char16_t c = decoded[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == decoded.size()) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = decoded[i + 1] == u'U';
        const std::size_t first = i + (wide ? 2 : 1);
        const std::size_t digits = wide ? 4 : 2;
        std::uint32_t value = 0;
        bool ok = first + digits <= decoded.size();
        for (std::size_t k = 0; ok && k < digits; ++k) {
            const int h = hexValue(decoded[first + k]);
            ok = h >= 0;
            value = value * 16 + static_cast<std::uint32_t>(h);
        }
        // A "%" without enough hex digits after it is kept as a plain "%", and decoding goes on
        // from the next character.
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += static_cast<char16_t>(value);
        i = first + digits;
    }
    return out;
}

// For example "a;b" becomes "\"a;b\"" and "@x" becomes "@@x".
std::string EscapeIniValue(std::u16string_view value) {
    std::string out;
    out.reserve(value.size() + 3);
    // A leading "@" announces a typed value; a text that starts with one
    // doubles it.
    if (!value.empty() && value.front() == u'@') out += '@';
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        // Read back unquoted, a ";" would end the line and a "," would split the value into a
        // list.
        if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
        // A "\x" escape takes every hex digit after it, so a digit that
        // follows one is escaped too.
        if (escapeNextIfHex && hexValue(c) >= 0) {
            out += "\\x" + lowerHex(c);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            // When read, "\0" goes on taking octal digits, so a digit right after it must not be
            // written plainly.
            escapeNextIfHex = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F) {
                // escapeNextIfHex stays set through the continue above, so a whole run of hex
                // digits is escaped: 0x01 followed by "AB" becomes "\x1\x41\x42".
                out += "\\x" + lowerHex(c);
                escapeNextIfHex = true;
            } else if (c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                // A surrogate without its partner is passed to ToUtf8 on its own.
                const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < value.size() && value[i + 1] >= 0xDC00 &&
                                  value[i + 1] <= 0xDFFF;
                out += ToUtf8(value.substr(i, pair ? 2 : 1));
                if (pair) ++i;
            }
        }
    }
    // When read, unquoted blanks at either end are cut, so a space at either end needs quotes.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

// Blanks are skipped at the start; an escape or a closed quote protects what is already in out
// from the trailing trim, and an unquoted comma turns the value into a list, which gives an empty
// text.
std::u16string UnescapeIniValue(std::string_view s) {
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
                                           {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const std::size_t n = s.size();
    std::u16string out;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // The value ended inside an escape: its spaces are kept.
    bool endedInEscape = false;
    std::size_t i = 0;
    // out is never trimmed below this length; it marks the end of the last escaped or quoted text.
    std::size_t chopLimit = 0;
    const auto skipBlanks = [&] {
        while (i < n && isBlank(s[i])) ++i;
    };
    const auto chopBlanks = [&] {
        while (out.size() > chopLimit && (out.back() == u' ' || out.back() == u'\t')) out.pop_back();
    };
    skipBlanks();
    while (i < n) {
        const char c = s[i];
        if (c == '\\') {
            if (++i >= n) {
                endedInEscape = true;
                break;
            }
            const char e = s[i++];
            bool simple = false;
            for (const auto &escape : kEscapes) {
                if (e == escape[0]) {
                    out += static_cast<char16_t>(escape[1]);
                    simple = true;
                    break;
                }
            }
            // An unknown escape such as "\q", or "\x" without a hex digit after it, adds nothing.
            if (!simple) {
                const bool hex = e == 'x' && i < n && hexValue(static_cast<unsigned char>(s[i])) >= 0;
                if (e == 'x' && i >= n) {
                    endedInEscape = true;
                    break;
                }
                if (hex || (e >= '0' && e <= '7')) {
                    const unsigned base = hex ? 16 : 8;
                    char16_t code = hex ? 0 : static_cast<char16_t>(e - '0');
                    while (i < n) {
                        const int digit = hexValue(static_cast<unsigned char>(s[i]));
                        if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
                        // The code wraps around in char16_t, so "\x12345" keeps only its low 16
                        // bits.
                        code = static_cast<char16_t>(code * base + static_cast<unsigned>(digit));
                        ++i;
                    }
                    out += code;
                    if (i >= n) {
                        endedInEscape = true;
                        break;
                    }
                } else if ((e == '\n' || e == '\r') && i < n && (s[i] == '\n' || s[i] == '\r') && s[i] != e) {
                    ++i;
                }
            }
            chopLimit = out.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
            continue;
        }
        // The texts before the comma are dropped: a value with several texts is only ever returned
        // empty.
        if (c == ',' && !inQuotes) {
            if (!quoted) chopBlanks();
            isList = true;
            out.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n && s[j] != '\\' && s[j] != '"' && s[j] != ',') ++j;
        out += FromUtf8(s.substr(i, j - i));
        i = j;
    }
    if (!endedInEscape && !quoted) chopBlanks();
    // A list of several texts is no one text.
    if (isList) return {};
    return valueAsText(out);
}

}  // namespace tessaline::posix
