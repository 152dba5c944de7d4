// Writes the large clipboard texts that decryption must refuse or search in
// linear time and bounded memory, for timing the command line on them:
//
//   bench_big_inputs DIR MEGABYTES [MESSAGE]
//
// DIR/mail.txt      a mail thread of quoted and fresh prose, no message
// DIR/random.bin    random bytes (not UTF-8, so read as Windows-1252)
// DIR/symbols.txt   nothing but lines of message symbols, one huge block
// DIR/mail-block-end.txt  the mail thread with the file MESSAGE at its end
//
// Each is MEGABYTES * 2^20 bytes long. The texts are the same on every run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "BlockFinder.h"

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
    if (argc == 4) {
        std::ifstream in(argv[3], std::ios::binary);
        const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in || message.empty() || message.size() + 4 > size) {
            std::fprintf(stderr, "bench_big_inputs: cannot use %s as the message\n", argv[3]);
            return 1;
        }
        write(dir + "/mail-block-end.txt", mailThread(size - message.size() - 4) + "\r\n\r\n" + message);
    }
    return 0;
}
