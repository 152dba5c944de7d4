// Writes the large clipboard texts that decryption must refuse or search in
// linear time and bounded memory, for timing the command line on them:
//
//   bench_big_inputs DIR MEGABYTES [MESSAGE]
//
// DIR/mail.txt      a mail thread of quoted and fresh prose, no message
// DIR/random.bin    random bytes (not UTF-8, so read as Windows-1252)
// DIR/symbols.txt   nothing but lines of message symbols, one huge block
// DIR/mail-block-end.txt  the mail thread with the file MESSAGE at its end
// DIR/boundaries.txt  thousands of multipart boundary declarations, then one
//                   quoted-printable part
// DIR/mbox.txt      an archive of multipart/alternative mails, each with a
//                   quoted-printable text and HTML part
// DIR/runs.txt      one long run of symbols, copied onto line after line
// DIR/markup.txt    what the repair of markup and line tools reads: tags,
//                   character references, backslashes, unclosed "<" and "&",
//                   numbered and stamped lines, string escapes
// DIR/base64.txt    a mail thread as one bare base64 body, no header
// DIR/empty-lines.txt  nothing but empty lines (CR LF)
// DIR/separators.txt   nothing but line separators (U+2028, UTF-8)
// DIR/quoted-reply.txt  a reply as a receiver copies it: mail headers, then
//                   the thread quoted with "> " and rewrapped at 60 columns,
//                   with the file MESSAGE quoted in its middle
// DIR/typeset.txt   the thread as a typesetter sets it: filled, justified,
//                   hyphenated with U+2010, the message's lines as words of
//                   a paragraph in its middle
// DIR/columns.txt   the thread printed in two columns of 60 rows a page and
//                   read back with its layout, the message in its middle
// DIR/rtf.txt       the thread as an RTF document's source, the message's
//                   lines parted by \line in one paragraph in its middle
// DIR/calendar.txt  calendar entries whose descriptions are the thread,
//                   escaped and folded, one of them the message
//
// Each is MEGABYTES * 2^20 bytes long. The texts are the same on every run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/message/BlockFinder.h"

namespace {

std::uint32_t g_state = 1;
std::uint32_t next() {
    g_state = g_state * 1664525u + 1013904223u;
    return g_state >> 8;
}

std::string mailThread(std::size_t size) {
    static constexpr std::string_view kWords[] = {"Thank", "you",  "for",    "the",   "documents,", "I",
                                                  "have",  "read", "them",   "twice", "board",      "figure",
                                                  "page",  "four", "totals", "on",    "Thursday.",  "Regards"};
    std::string text;
    text.reserve(size + 128);
    while (text.size() < size) {
        const int depth = static_cast<int>(next() % 4);  // quoted 0 to 3 times
        for (int d = 0; d < depth; ++d) text += "> ";
        for (int w = 0; w < 12; ++w) {
            text += kWords[next() % std::size(kWords)];
            text += ' ';
        }
        text += "\r\n";
        if (next() % 8 == 0) text += "\r\n";
    }
    text.resize(size);
    return text;
}

std::string randomBytes(std::size_t size) {
    std::string text(size, '\0');
    for (char &c : text) c = static_cast<char>(next() & 0xFF);
    return text;
}

std::string symbolLines(std::size_t size) {
    static constexpr int kLineLengths[] = {44, 48, 52, 56};
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        const int length = kLineLengths[next() % 4];
        for (int i = 0; i < length; ++i) text += tessaline::strSymbols[next() % tessaline::strSymbols.size()];
        text += "\r\n";
    }
    text.resize(size);
    return text;
}

// Prose as a quoted-printable body: soft line breaks, encoded umlauts.
std::string quotedPrintable(std::size_t size) {
    std::string body;
    body.reserve(size + 80);
    std::size_t column = 0;
    while (body.size() < size) {
        const std::string word = next() % 9 == 0 ? "Gr=C3=BC=C3=9Fe" : "board";
        if (column + word.size() > 72) {
            body += "=\r\n";
            column = 0;
        }
        body += word;
        body += next() % 11 == 0 ? "=20\r\n" : " ";
        column = body.back() == '\n' ? 0 : column + word.size() + 1;
    }
    return body;
}

std::string manyBoundaries(std::size_t size) {
    std::string text;
    text.reserve(size + 128);
    const std::size_t headers = size / 2;
    for (unsigned n = 0; text.size() < headers; ++n)
        text += "Content-Type: multipart/mixed; boundary=\"=_part_" + std::to_string(n) + "\"\r\n";
    text += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    text += quotedPrintable(size - text.size());
    text.resize(size);
    return text;
}

std::string multipartArchive(std::size_t size) {
    std::string text;
    text.reserve(size + 8192);
    for (unsigned n = 0; text.size() < size; ++n) {
        const std::string boundary = "=_alt_" + std::to_string(n) + "_" + std::to_string(next());
        text += "From anna@example.org Mon Mar  3 09:12:00 2025\r\nFrom: Anna Berger <anna@example.org>\r\n"
                "Subject: Figures " + std::to_string(n) + "\r\nMIME-Version: 1.0\r\n"
                "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
        text += "--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + quotedPrintable(1500) + "\r\n";
        text += "--" + boundary + "\r\nContent-Type: text/html; charset=utf-8\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n\r\n<html><body><p>" + quotedPrintable(3000) +
                "</p></body></html>\r\n--" + boundary + "--\r\n\r\n";
    }
    text.resize(size);
    return text;
}

std::string copiedRun(std::size_t size) {
    std::string run;
    for (int i = 0; i < 4000; ++i) run += tessaline::strSymbols[next() % tessaline::strSymbols.size()];
    std::string text;
    text.reserve(size + run.size() + 2);
    while (text.size() < size) text += run + "\r\n";
    text.resize(size);
    return text;
}

std::string markup(std::size_t size) {
    static constexpr std::string_view kPieces[] = {
        "<p>",  "</div>", "&amp;nbsp;", "&#8203;", "\\\\!", "\\.", "\\r\\n", " +", "<br />", "< 3", "&amp",
        "&#x;", "<a href=\"x\"", "\\", "&lt;br&gt;", "=3D", "=\r\n"};
    std::string text;
    text.reserve(size + 256);
    for (unsigned line = 1; text.size() < size; ++line) {
        switch (next() % 4) {
        case 0: text += std::to_string(line) + ":"; break;
        case 1: text += "     " + std::to_string(line); break;
        case 2: text += "[10:" + std::to_string(line % 60) + "] <anna> "; break;
        default: break;
        }
        for (int w = 0; w < 10; ++w) {
            if (next() % 2 == 0) {
                for (int i = static_cast<int>(next() % 12); i >= 0; --i)
                    text += tessaline::strSymbols[next() % tessaline::strSymbols.size()];
            } else {
                text += kPieces[next() % std::size(kPieces)];
            }
        }
        text += next() % 16 == 0 ? "\r\n\r\n" : "\r\n";
    }
    text.resize(size);
    return text;
}

std::string bareBase64(std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string prose = mailThread(size / 4 * 3);
    std::string text;
    text.reserve(size + 80);
    for (std::size_t i = 0; i + 3 <= prose.size() && text.size() < size; i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(prose[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(prose[i + 1])) << 8 |
                                    static_cast<unsigned char>(prose[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 63];
        if (i % 57 == 54) text += "\r\n";
    }
    text.resize(size);
    return text;
}

// An empty line is the cheapest line there is: whatever the search keeps per
// line, this text has the most of.
std::string repeated(std::size_t size, std::string_view unit) {
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size) text += unit;
    text.resize(size - size % unit.size());
    return text;
}

// Prose rewrapped at 60 columns with every line quoted, the message's lines
// quoted among it once half of the text is written.
std::string quotedReply(std::size_t size, const std::string &message) {
    static constexpr std::string_view kWords[] = {"Thank", "you", "for",   "the",   "documents,", "I",
                                                  "have",  "read", "them", "twice", "figures",    "on",
                                                  "page",  "four", "look", "right", "Thursday.",  "Regards"};
    std::string text = "From: Tom <tom@example.org>\r\nTo: Ann <ann@example.org>\r\nSubject: Re: the figures\r\n"
                       "Date: Mon, 3 Mar 2025 09:12:00 +0100\r\n\r\nOn Monday, Ann wrote:\r\n";
    text.reserve(size + message.size() + 128);
    bool quoted = false;
    std::string line = "> ";
    while (text.size() + line.size() < size) {
        const std::string_view word = kWords[next() % std::size(kWords)];
        if (line.size() + word.size() + 1 > 60 || next() % 40 == 0) {
            text += line + "\r\n";
            line = "> ";
            if (next() % 10 == 0) text += ">\r\n";
        }
        line += word;
        line += ' ';
        if (!quoted && text.size() > size / 2) {
            quoted = true;
            text += line + "\r\n>\r\n";
            line = "> ";
            for (std::size_t at = 0; at < message.size();) {
                const std::size_t end = message.find("\r\n", at);
                text += "> " + message.substr(at, end - at) + "\r\n";
                at = end == std::string::npos ? message.size() : end + 2;
            }
            text += ">\r\n";
        }
    }
    text += line + "\r\n";
    return text;
}

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Prose lines of the thread, without quote marks, until `size` characters.
std::vector<std::string> proseLines(std::size_t size) { return linesOf(mailThread(size)); }

std::string typeset(std::size_t size, const std::string &message) {
    static constexpr std::size_t kWidth = 65;
    static constexpr std::string_view kHyphen = "\xE2\x80\x90";
    std::vector<std::string> words;
    std::string text;
    text.reserve(size + 256);
    std::string row;
    bool placed = false;
    auto endRow = [&](bool justify) {
        for (std::size_t at = row.find(' '); justify && row.size() < kWidth && at != std::string::npos;
             at = row.find(' ', at + 2))
            row.insert(at, 1, ' ');
        text += "       " + row + "\r\n";
        row.clear();
    };
    auto add = [&](std::string word) {
        while (!word.empty()) {
            const std::size_t room = row.empty() ? kWidth : (row.size() + 1 < kWidth ? kWidth - row.size() - 1 : 0);
            if (word.size() <= room) {
                row += (row.empty() ? "" : " ") + word;
                word.clear();
            } else if (room >= 4) {
                row += (row.empty() ? "" : " ") + word.substr(0, room - 1) + std::string(kHyphen);
                word.erase(0, room - 1);
                endRow(true);
            } else {
                endRow(true);
            }
        }
    };
    static constexpr std::string_view kWords[] = {"Thank", "you", "for", "the", "documents,", "I", "have", "read",
                                                  "them", "twice", "board", "figures", "page", "four", "totals",
                                                  "on", "Thursday.", "Regards", "responsibilities", "understanding"};
    while (text.size() < size) {
        for (int w = static_cast<int>(next() % 80) + 20; w > 0; --w) add(std::string(kWords[next() % std::size(kWords)]));
        if (!placed && text.size() > size / 2) {
            placed = true;
            endRow(false);
            text += "\r\n";
            for (const std::string &line : linesOf(message))
                if (!line.empty()) add(line);
        }
        endRow(false);
        text += "\r\n";
    }
    text.resize(size);
    return text;
}

std::string twoColumns(std::size_t size, const std::string &message) {
    static constexpr std::size_t kRows = 60, kWidth = 80;
    // A printer wraps a line wider than its column.
    std::vector<std::string> lines;
    for (const std::string &line : proseLines(size))
        for (std::size_t at = 0; at == 0 || at < line.size(); at += kWidth - 4) lines.push_back(line.substr(at, kWidth - 4));
    const std::vector<std::string> block = linesOf(message);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2 + 37), block.begin(), block.end());
    std::string text;
    text.reserve(size + 4096);
    for (std::size_t top = 0, page = 1; top < lines.size() && text.size() < size; top += 2 * kRows, ++page) {
        text += (page > 1 ? "\f" : "") + std::string("Dec 13, 26 22:50") + std::string(60, ' ') + "mail.txt" +
                std::string(60, ' ') + "Page " + std::to_string(page) + "\r\n\r\n";
        for (std::size_t k = 0; k < kRows; ++k) {
            std::string row = top + k < lines.size() ? lines[top + k] : "";
            if (top + kRows + k < lines.size()) {
                row.resize(std::max(row.size() + 2, kWidth), ' ');
                row += lines[top + kRows + k];
            }
            text += row + "\r\n";
        }
    }
    text.resize(std::min(text.size(), size));
    return text;
}

std::string rtf(std::size_t size, const std::string &message) {
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Calibri;}{\\f1\\fmodern Courier New;}}\r\n"
                       "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 ";
    text.reserve(size + 256);
    bool placed = false;
    for (const std::string &line : proseLines(size)) {
        if (text.size() + line.size() + 16 > size) break;
        text += (next() % 3 == 0 ? "{\\b " + line + "}" : line) + "\\par\r\n";
        if (!placed && text.size() > size / 2) {
            placed = true;
            text += "\\pard\\sl240\\slmult1{\\f1\\fs20 ";
            for (const std::string &block : linesOf(message))
                if (!block.empty()) text += block + "\\line ";
            text += "}\\par\r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 ";
        }
    }
    text += "}\r\n";
    return text;
}

std::string calendar(std::size_t size, const std::string &message) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Calendar//EN\r\n";
    text.reserve(size + 4096);
    const std::vector<std::string> prose = proseLines(size);
    std::size_t line = 0;
    bool placed = false;
    for (unsigned n = 0; text.size() < size && line < prose.size(); ++n) {
        std::string description;
        if (!placed && text.size() > size / 2) {
            placed = true;
            description = message;
        } else {
            for (int k = 0; k < 8 && line < prose.size(); ++k) description += prose[line++] + "\r\n";
        }
        std::string value = "DESCRIPTION:";
        for (std::size_t i = 0; i < description.size(); ++i) {
            const char c = description[i];
            if (c == '\\' || c == ';' || c == ',') value += {'\\', c};
            else if (c == '\n') value += "\\n";
            else if (c != '\r') value += c;
        }
        text += "BEGIN:VEVENT\r\nUID:" + std::to_string(n) + "@example.org\r\nSUMMARY:Figures\r\n";
        for (std::size_t at = 0; at < value.size(); at += 74) text += (at > 0 ? " " : "") + value.substr(at, 74) + "\r\n";
        text += "END:VEVENT\r\n";
    }
    text.resize(std::min(text.size(), size));
    return text;
}

void write(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "bench_big_inputs: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: bench_big_inputs DIR MEGABYTES [MESSAGE]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::size_t size = std::strtoull(argv[2], nullptr, 10) << 20;
    write(dir + "/mail.txt", mailThread(size));
    write(dir + "/random.bin", randomBytes(size));
    write(dir + "/symbols.txt", symbolLines(size));
    write(dir + "/boundaries.txt", manyBoundaries(size));
    write(dir + "/mbox.txt", multipartArchive(size));
    write(dir + "/runs.txt", copiedRun(size));
    write(dir + "/markup.txt", markup(size));
    write(dir + "/base64.txt", bareBase64(size));
    write(dir + "/empty-lines.txt", repeated(size, "\r\n"));
    write(dir + "/separators.txt", repeated(size, "\xE2\x80\xA8"));
    if (argc == 4) {
        std::ifstream in(argv[3], std::ios::binary);
        const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in || message.empty() || message.size() + 4 > size) {
            std::fprintf(stderr, "bench_big_inputs: cannot use %s as the message\n", argv[3]);
            return 1;
        }
        write(dir + "/mail-block-end.txt", mailThread(size - message.size() - 4) + "\r\n\r\n" + message);
        write(dir + "/quoted-reply.txt", quotedReply(size, message));
        write(dir + "/typeset.txt", typeset(size, message));
        write(dir + "/columns.txt", twoColumns(size, message));
        write(dir + "/rtf.txt", rtf(size, message));
        write(dir + "/calendar.txt", calendar(size, message));
    }
    return 0;
}
