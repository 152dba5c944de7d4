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
//
// Each is MEGABYTES * 2^20 bytes long. The texts are the same on every run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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
    }
    return 0;
}
