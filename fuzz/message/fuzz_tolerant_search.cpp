// Decryption with the tolerant search, on real messages damaged at random the
// way mail programs, markup converters, HTML, line tools, word processors,
// typography, UTF-7, sendmail's line breaking, typesetters, printing and
// exports damage them and wrapped in random mail text, and on arbitrary text. A
// success must give exactly the text that was sent with that key; the
// candidates must stay within their bounds, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/message/BlockFinder.h"
#include "core/message/MessageRoutines.h"
#include "core/message/TolerantSearch.h"
#include "core/text/Unicode.h"

namespace {

using tessaline::FromUtf8;
using tessaline::ToUtf8;

const std::u16string kKey = u"correct horse battery staple";
const std::u16string kOtherKey = u"not the key of this mail at all";
const std::u16string kTexts[] = {
    u"Meet me at the old harbour at six.\r\n\tBring the charts.",
    u"The crate arrives on Tuesday; the papers are in the blue folder, "
    u"second drawer from the top. Burn this note after reading it.",
};
const std::u16string kCrLf = u"\r\n";

tessaline::MessageRoutines &routines() {
    static tessaline::MessageRoutines *built = [] {
        auto *created = new tessaline::MessageRoutines(FromUtf8(TSN_LIBRARY_PATH));
        // A run that cannot use the engine would fuzz nothing.
        if (created->AllocateEngineStorage() != TSN_STORAGE_READY) std::abort();
        return created;
    }();
    return *built;
}

std::u16string encrypt(const std::u16string &text, const std::u16string &key) {
    const tessaline::EncryptOutcome outcome = routines().EncryptMessage(text, key);
    if (!outcome.succeeded) std::abort();
    return std::u16string(outcome.messageText.begin(), outcome.messageText.end());
}

const std::vector<std::u16string> &messages() {
    static const std::vector<std::u16string> m = {encrypt(kTexts[0], kKey), encrypt(kTexts[1], kKey)};
    return m;
}

const std::u16string &foreignMessage() {
    static const std::u16string m = encrypt(kTexts[0], kOtherKey);
    return m;
}

// Reads the fuzz input as a stream of choices; zeros once it is used up.
class Choices {
public:
    Choices(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    unsigned next() { return m_at < m_size ? m_data[m_at++] : 0; }
    unsigned below(unsigned n) { return next() % n; }
    std::size_t index(std::size_t n) { return n == 0 ? 0 : (next() << 8 | next()) % n; }
    template <class T, std::size_t N>
    const T &pick(const T (&options)[N]) {
        return options[below(N)];
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::u16string decimal(unsigned value) { return FromUtf8(std::to_string(value)); }

std::vector<std::u16string> linesOf(const std::u16string &message) {
    std::vector<std::u16string> lines;
    for (std::size_t start = 0, end; (end = message.find(kCrLf, start)) != std::u16string::npos; start = end + 2)
        lines.push_back(message.substr(start, end - start));
    return lines;
}

const std::u16string kProse[] = {
    u"On Monday, 3 March 2025, Ann <ann@example.org> wrote:",
    u"Regards", u"Tom", u"Talk to you soon.", u"Hi Tom,", u"", u"-- ", u"Best wishes",
    u"> > earlier words, quoted twice", u"Sent from my phone",
};
const std::u16string kPrefixes[] = {u"> ", u">", u"> > ", u"\t", u"    ", u"\u00A0\u00A0", u"&nbsp;", u"+",
                                    u"<alice> ", u"&amp;nbsp;", u"<div>"};
const std::u16string kLineEnds[] = {u"\r\n",   u"\n",     u"\r",     u"\n\r",   u"\r\r\n", u" ",      u"",
                                    u"\r\n\r\n", u"\v",   u"\u2028", u"\u2029", u"\u0085", u"\f\n",  u"\\r\\n"};
// What markup and HTML leave at a line's end.
const std::u16string kLineMarkers[] = {u"\\", u"  ", u" +", u"\\\\", u"<br>", u"<br/>", u"<br />",
                                       u"</div>", u"</p>", u"&nbsp;", u"  \u00A0"};
const std::u16string kInvisibles[] = {u"\u00AD", u"\u200B", u"\uFEFF", u"\u00A0", u"  ", u"&#8203;", u"&shy;",
                                      u"&#x200b;"};

std::u16string proseLines(Choices &c) {
    std::u16string out;
    for (unsigned n = c.below(4); n > 0; --n) {
        const unsigned pick = c.below(12);
        if (pick < std::size(kProse)) {
            out += kProse[pick] + kCrLf;
        } else {
            // A few bytes of the input as a line of its own.
            std::u16string line;
            for (unsigned k = c.below(24); k > 0; --k) line += static_cast<char16_t>(32 + c.below(95));
            out += line + kCrLf;
        }
    }
    return out;
}

std::u16string quotedPrintable(const std::u16string &text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    int column = 0;
    for (const char byte : ToUtf8(text)) {
        const auto b = static_cast<unsigned char>(byte);
        std::u16string piece;
        if (b >= 33 && b <= 126 && b != '=')
            piece = std::u16string(1, b);
        else
            piece = {u'=', static_cast<char16_t>(kHex[b >> 4]), static_cast<char16_t>(kHex[b & 15])};
        if (column + static_cast<int>(piece.size()) > 75) {
            out += u"=\r\n";
            column = 0;
        }
        out += piece;
        column += static_cast<int>(piece.size());
    }
    return out;
}

std::u16string base64Lines(const std::u16string &text) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string bytes = ToUtf8(text);
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? static_cast<char16_t>(kAlphabet[(group >> (18 - 6 * k)) & 63]) : u'=';
        if (i % 57 == 54) out += kCrLf;
    }
    return out + kCrLf;
}

// A mail source whose part may sit behind many multipart boundaries, as in
// an archive: each declared in a header of its own, the part opened by one of
// them and closed by another. Or, as often, the body alone without a header.
std::u16string mailSource(const std::u16string &encoding, const std::u16string &body, Choices &c) {
    if (c.below(2) == 0) return body;
    std::u16string source = u"MIME-Version: 1.0\r\n";
    const unsigned boundaries = c.below(4) == 0 ? c.next() * 4 : 0;
    for (unsigned b = 0; b < boundaries; ++b)
        source += u"Content-Type: multipart/mixed; boundary=\"=_" + decimal(b) + u"\"\r\n";
    if (boundaries > 0) source += u"\r\n--=_" + decimal(c.below(boundaries)) + kCrLf;
    source += u"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: " + encoding + u"\r\n\r\n" +
              body;
    if (boundaries > 0) source += u"\r\n--=_" + decimal(c.below(boundaries)) + u"--\r\n";
    return source;
}

std::u16string replacedAll(std::u16string s, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// A prefix in front of line number n: chat stamps, line numbers of nl, cat -n
// and grep -n (also with the number glued to the line), SMS segments.
std::u16string numberedPrefix(unsigned kind, unsigned n) {
    switch (kind) {
    case 0: return u"[10:" + decimal(10 + n % 50) + u"] ";
    case 1: return std::u16string(n < 10 ? 5 : 4, u' ') + decimal(n) + u"\t";
    case 2: return decimal(n) + u":";
    case 3: return std::u16string(n < 10 ? 5 : 4, u' ') + decimal(n);
    default: return u"Alice (" + decimal(n) + u"/9): ";
    }
}

// The lines of a text, whatever ends them.
std::vector<std::u16string> anyLinesOf(const std::u16string &text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
        lines.push_back(text.substr(start, end > start && text[end - 1] == u'\r' ? end - start - 1 : end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The lines filled into rows of `width` as a typesetter fills a paragraph:
// each line a word, a word that does not fit broken with a hyphen where
// enough room is left, and every row but the last justified with blanks.
std::u16string typeset(const std::vector<std::u16string> &words, std::size_t width, char16_t hyphen,
                       const std::u16string &indent) {
    std::vector<std::u16string> rows(1);
    for (std::u16string word : words) {
        while (!word.empty()) {
            std::u16string &row = rows.back();
            const std::size_t room = row.empty() ? width : (row.size() + 1 < width ? width - row.size() - 1 : 0);
            if (word.size() <= room) {
                row += (row.empty() ? u"" : u" ") + word;
                word.clear();
            } else if (room >= 4) {
                row += (row.empty() ? u"" : u" ") + word.substr(0, room - 1) + hyphen;
                word.erase(0, room - 1);
                rows.emplace_back();
            } else {
                rows.emplace_back();
            }
        }
    }
    std::u16string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::u16string row = rows[r];
        for (std::size_t at = row.find(u' '); r + 1 < rows.size() && row.size() < width && at != std::u16string::npos;
             at = row.find(u' ', at + 2))
            row.insert(at, 1, u' ');
        out += indent + row + kCrLf;
    }
    return out;
}

// Two columns of `rows` rows side by side on each page, as a converter that
// keeps a printed page's layout reads them back.
std::u16string twoColumns(const std::u16string &text, std::size_t rows, std::size_t width) {
    const std::vector<std::u16string> lines = anyLinesOf(text);
    std::u16string out;
    for (std::size_t top = 0; top < lines.size(); top += 2 * rows) {
        out += (top > 0 ? u"\f" : u"") + std::u16string(u"Dec 13, 26 22:50") + std::u16string(width, u' ') +
               u"mail.txt\r\n\r\n";
        for (std::size_t k = 0; k < rows; ++k) {
            std::u16string row = top + k < lines.size() ? lines[top + k] : u"";
            if (top + rows + k < lines.size()) {
                row.resize(std::max(row.size() + 2, width), u' ');
                row += lines[top + rows + k];
            }
            out += row + kCrLf;
        }
    }
    return out;
}

// The text as a calendar entry's description: escaped, and folded after
// every 75 characters with a line end and a space.
std::u16string calendarEntry(const std::u16string &text) {
    std::u16string value = u"DESCRIPTION:";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'\\' || ch == u';' || ch == u',') value += {u'\\', ch};
        else if (ch == u'\n') value += u"\\n";
        else if (ch != u'\r' || (i + 1 < text.size() && text[i + 1] != u'\n')) value += ch;
    }
    std::u16string out = u"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Figures\r\n";
    for (std::size_t at = 0; at < value.size(); at += 75) out += (at > 0 ? u" " : u"") + value.substr(at, 75) + kCrLf;
    return out + u"END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The text as an RTF document's source: a font table, paragraph settings,
// each line ended by \par or \line, characters outside ASCII as \uN.
std::u16string rtfDocument(const std::u16string &text, bool lineBreaks) {
    std::u16string out = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}{\\*\\generator Writer;}\r\n"
                         u"\\pard\\sa200\\f0\\fs20 ";
    for (const std::u16string &line : anyLinesOf(text)) {
        for (const char16_t ch : line) {
            if (ch == u'\\' || ch == u'{' || ch == u'}') out += {u'\\', ch};
            else if (ch >= 0x80) out += u"\\u" + decimal(ch) + u"?";
            else out += ch;
        }
        out += lineBreaks ? u"\\line " : u"\\par\r\n";
    }
    return out + u"}\r\n";
}

// A real message with damages drawn from the input, inside random mail text.
std::u16string damagedMail(const std::u16string &message, Choices &c) {
    std::vector<std::u16string> lines = linesOf(message);
    std::u16string prefix;
    std::u16string lineEnd = kCrLf;
    std::u16string marker;
    int numbering = -1;
    bool dotStuffed = false;
    bool escaped = false;
    bool wrapped = false;
    bool column = false;
    bool typography = false;
    bool utf7 = false;
    bool oneLine = false;
    bool typesetting = false;
    for (unsigned ops = c.below(7); ops > 0 && c.more(); --ops) {
        switch (c.below(18)) {
        case 0: prefix = c.pick(kPrefixes) + prefix; break;
        case 1: lineEnd = c.pick(kLineEnds); break;
        case 2: {
            std::u16string &line = lines[c.index(lines.size())];
            line.insert(c.index(line.size() + 1), c.pick(kInvisibles));
            break;
        }
        case 3: marker = c.pick(kLineMarkers); break;
        case 4: {
            // Real damage: the text must then fail or still come out whole.
            std::u16string &line = lines[c.index(lines.size())];
            if (!line.empty()) line[c.index(line.size())] = static_cast<char16_t>(c.next());
            break;
        }
        case 5:
            if (lines.size() > 1) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(c.index(lines.size())));
            break;
        case 6: dotStuffed = true; break;
        case 7: escaped = true; break;
        case 8: numbering = static_cast<int>(c.below(5)); break;
        case 9: {
            // A line doubled.
            const std::size_t at = c.index(lines.size());
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
            break;
        }
        case 10: {
            // A page's foot and the next page's head between two lines.
            const std::size_t at = c.index(lines.size());
            lines[at] += u"\r\n\r\n\r\n\r\n\r\n2026-12-13 07:42      mail.txt      Page 2\r\n\r\n";
            break;
        }
        case 11: column = true; break;
        case 12: typography = true; break;
        case 13: utf7 = true; break;
        case 14: oneLine = true; break;
        case 15: {
            // A browser's print: its footer, a form feed and the next
            // page's header between two lines.
            const std::size_t at = c.index(lines.size());
            lines[at] += u"\r\n\r\nfile:///home/ann/mail.txt\r\n\r\n1/2\r\n\f12/13/26, 10:50 PM\r\n\r\nmail.txt\r\n";
            break;
        }
        case 16: typesetting = true; break;
        default: wrapped = true; break;
        }
    }
    std::u16string body;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string line = lines[i];
        if (dotStuffed && line.starts_with(u'.')) line.insert(line.begin(), u'.');
        if (escaped) {
            std::u16string out;
            for (const char16_t ch : line) {
                if (ch == u'!' || ch == u'.') out += c.below(2) == 0 ? u"\\" : u"\\\\";
                out += ch;
            }
            line = out;
        }
        if (typography) {
            // Smart punctuation's ellipsis, a PDF's ligatures.
            line = replacedAll(line, u"...", u"\u2026");
            line = replacedAll(line, u"fi", u"\uFB01");
            line = replacedAll(line, u"fl", u"\uFB02");
        }
        if (utf7) {
            // A body in UTF-7 shown as it is: "!" in base64, the "-" only
            // where a base64 character follows.
            line = replacedAll(line, u"!!", u"+ACEAIQ-");
            line = replacedAll(line, u"!", u"+ACE-");
        }
        if (wrapped) line = u"<p>" + line + u"</p>";
        if (column) line += u"\t" + kProse[i % std::size(kProse)];
        const std::u16string numbered = numbering >= 0 ? numberedPrefix(static_cast<unsigned>(numbering), static_cast<unsigned>(i + 1)) : std::u16string();
        body += numbered + prefix + line + marker + lineEnd;
    }
    if (oneLine) {
        // HTML mail without line breaks, through sendmail: "!" and a line
        // break after every 990 characters.
        std::u16string joinedBody;
        for (const char16_t ch : body)
            if (ch != u'\r' && ch != u'\n') joinedBody += ch;
        body.clear();
        for (std::size_t at = 0; at < joinedBody.size(); at += 990)
            body += joinedBody.substr(at, 990) + (at + 990 < joinedBody.size() ? u"!\r\n" : u"\r\n");
    }
    if (typesetting) {
        // Filled, justified and hyphenated by a typesetter, the message's
        // lines its words.
        const char16_t hyphen = c.below(2) == 0 ? u'\u2010' : u'-';
        body = typeset(anyLinesOf(body), 50 + c.below(30), hyphen, std::u16string(c.below(8), u' '));
    }
    std::u16string mail = proseLines(c);
    if (c.below(8) == 0) mail += foreignMessage() + kCrLf;
    mail += body;
    // A word of the prose below glued onto the last line.
    if (c.below(8) != 0) mail += kCrLf;
    mail += proseLines(c);
    switch (c.below(13)) {
    case 0: return mailSource(u"quoted-printable", quotedPrintable(mail), c);
    case 1: return mailSource(u"base64", base64Lines(mail), c);
    case 2: return u"{\"message\": \"" + mail + u"\"}";
    case 3: return twoColumns(mail, 4 + c.below(30), 40 + c.below(60));
    case 4: return calendarEntry(mail);
    case 5: return rtfDocument(mail, c.below(2) == 0);
    default: return mail;
    }
}

// However the text looks, the candidates keep to their bounds and their shape.
void checkCandidates(const std::u16string &clipboard) {
    int count = 0;
    std::ptrdiff_t total = 0;
    tessaline::TolerantSearch(clipboard).Propose([&](const std::string &block) {
        std::ptrdiff_t symbols = 0;
        for (const char ch : block) {
            if (ch == '\r' || ch == '\n') continue;
            if (!tessaline::IsMessageSymbol(static_cast<unsigned char>(ch))) std::abort();
            ++symbols;
        }
        if (symbols % 4 != 0 || symbols < tessaline::kMinMessageSymbols || symbols > tessaline::kMaxCandidateSymbols)
            std::abort();
        total += symbols;
        ++count;
        return false;
    });
    if (count > tessaline::kMaxTolerantCandidates ||
        total > tessaline::TolerantSymbolBudget(static_cast<std::ptrdiff_t>(clipboard.size())))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const bool arbitrary = (data[0] & 0x80) != 0;
    const int sample = data[0] & 1;
    Choices choices(data + 1, size - 1);
    const std::u16string clipboard =
        arbitrary ? FromUtf8(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1))
                  : damagedMail(messages()[static_cast<std::size_t>(sample)], choices);

    checkCandidates(clipboard);
    const tessaline::DecryptOutcome outcome = routines().DecryptMessage(clipboard, kKey);
    if (outcome.succeeded) {
        // Only a message of this key decrypts, and only whole.
        if (arbitrary ? outcome.text != kTexts[0] && outcome.text != kTexts[1] : outcome.text != kTexts[sample])
            std::abort();
        if (outcome.recoveredTolerantly == outcome.recoveryNotice.isEmpty()) std::abort();
    } else if (outcome.notice.isEmpty() || outcome.recoveredTolerantly) {
        std::abort();
    }
    return 0;
}
