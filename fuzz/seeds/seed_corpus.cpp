// Writes seed corpora of real messages for the fuzz targets, so that long
// runs start from inputs of every size a message can have (texts of one
// character up to the largest the application accepts, several cipher
// blocks, attachment records) instead of growing them from nothing, which
// libFuzzer does only a few bytes at a time.
//
//   seed_corpus DIR
//
// leaves DIR/<target>/ with one file per seed. Every seed is made by the
// engine itself under the key the target deciphers with, so each one walks a
// target's whole success path, and the damaged and unusual records walk its
// failure paths.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/keys/KeyRules.h"
#include "core/message/MessageRecord.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"
#include "lzw.h"
#include "state.h"
#include "tsn.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The keys the targets decipher with; they must match the targets' own.
const unsigned char kDbKey[] = "Fuzzing keys are as good as any other; this one has 64 bytes....";
constexpr std::u16string_view kMessageKey = u"correct horse battery staple";
constexpr std::uint8_t kDcobKeyByte = 0x41;

// The largest text the application encrypts, and sizes around the limits of
// the format: the clipboard minimum, the engine's smallest destination, one
// cipher block's body and the work buffer.
constexpr int kTextSizes[] = {1,    2,    5,     20,    100,   299,   300,   1000,  3000,  5999,
                              6000, 6001, 10232, 10233, 15000, 20000, 20465, 30000, 40959, 40960};
constexpr std::uint8_t kDbWideCapacity = 3;    // 4 n + 1024
constexpr std::uint8_t kDbFixedCapacity = 4;   // 65536
constexpr std::uint8_t kDbExactCapacity = 2;   // n: too small for a record that compressed well
constexpr std::uint8_t kDbDamagedMode = 0x08;
constexpr std::uint8_t kDcobExactShare = 128;  // capacity = what the symbols are trusted to hold

std::uint32_t g_random = 12345;
std::uint32_t nextRandom() {
    g_random = g_random * 1664525u + 1013904223u;
    return g_random >> 8;
}

enum class Content { Prose, Random, Repeated };

// Windows-1252 text: prose with line breaks, TABs and accented letters;
// bytes that do not compress; or one character over and over, which
// compresses so well that the first decryption destination is too small.
std::string makeText(int size, Content content) {
    static const char *const kWords[] = {"harbour", "the",   "at",    "meet",  "six",     "charts",
                                         "bring",   "\xe4rger", "caf\xe9", "5\x80", "old", "and",
                                         "\t",      "board", "totals", "page"};
    const auto length = static_cast<std::size_t>(size);
    std::string text;
    text.reserve(length);
    while (text.size() < length) {
        switch (content) {
        case Content::Prose:
            text += kWords[nextRandom() % std::size(kWords)];
            text += nextRandom() % 12 == 0 ? "\r\n" : " ";
            break;
        case Content::Random:
            text += static_cast<char>(1 + nextRandom() % 255);
            break;
        case Content::Repeated:
            text += 'a';
            break;
        }
    }
    text.resize(length);
    return text;
}

std::string attachment(const std::string &name, const std::string &contents) {
    return name + '\t' + std::to_string(contents.size()) + '\t' + contents;
}

struct Record {
    std::string name;
    std::string bytes;
};

// Every shape a record can take: the one this system writes, up to three
// attachment records, and the ways a record from elsewhere can break off.
std::vector<Record> makeRecords() {
    std::vector<Record> records;
    for (int size : kTextSizes) {
        const std::string n = std::to_string(size);
        records.push_back({"text-prose-" + n, tessaline::BuildMessageRecord(makeText(size, Content::Prose), {})});
        if (size >= 100) {
            records.push_back({"text-random-" + n, tessaline::BuildMessageRecord(makeText(size, Content::Random), {})});
        }
        if (size >= 6000) {
            records.push_back(
                {"text-repeated-" + n, tessaline::BuildMessageRecord(makeText(size, Content::Repeated), {})});
        }
    }

    const std::string text = makeText(200, Content::Prose);
    const std::string head = std::to_string(text.size()) + '\t' + text;
    const std::string small = makeText(40, Content::Random);
    const std::string large = makeText(24000, Content::Random);
    records.push_back({"files-one", head + attachment("notes.txt", small) + '\t'});
    records.push_back({"files-two", head + attachment("a.bin", large) + attachment("b.txt", small) + '\t'});
    records.push_back({"files-three", head + attachment("a", small) + attachment("b", small) +
                                          attachment("c", large) + "ignored behind the third"});
    records.push_back({"files-empty-contents", head + attachment("empty", std::string()) + '\t'});
    records.push_back({"files-size-too-large", head + "big\t99999\t" + small});
    records.push_back({"break-no-tab", text});
    records.push_back({"break-no-end-tab", head});
    records.push_back({"break-name-without-tab", head + "name.txt"});
    records.push_back({"break-no-size-tab", head + attachment("a", small) + "b.txt\t12"});
    records.push_back({"break-third-no-size-tab", head + attachment("a", small) + attachment("b", small) + "c\t"});
    records.push_back({"length-not-a-number", "x12\t" + text + '\t'});
    records.push_back({"length-negative", "-5\t" + text + '\t'});
    records.push_back({"length-too-large", "999999\t" + text});
    return records;
}

void writeSeed(const fs::path &dir, const std::string &name, const Bytes &bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "seed_corpus: cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
}

Bytes concat(std::initializer_list<std::uint8_t> head, const Bytes &tail) {
    Bytes out(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

Bytes toBytes(const std::string &b) { return Bytes(b.begin(), b.end()); }

// Destinations sized as the application sizes them: one and a half times the
// source, never below 6000 bytes; the codec writes behind its source.
std::uint32_t destinationSize(std::size_t n) { return static_cast<std::uint32_t>(std::max<std::size_t>(n, 6000) * 3 / 2 + 16); }

Bytes encipher(const unsigned char *key, const Bytes &record) {
    Bytes source(record);
    Bytes cipher(destinationSize(record.size()));
    oi(key, 1, static_cast<std::int32_t>(record.size()));
    const std::int32_t n = eb(source.data(), static_cast<std::uint32_t>(source.size()), cipher.data(),
                              static_cast<std::uint32_t>(cipher.size()));
    if (n <= 0) {
        std::fprintf(stderr, "seed_corpus: eb failed with %d\n", n);
        std::exit(1);
    }
    cipher.resize(static_cast<std::size_t>(n));
    return cipher;
}

// The message text of a record, as the Encrypt button makes it: eb, then cob
// continuing the key and random sequence that eb left.
Bytes messageText(const unsigned char *key, const Bytes &record) {
    Bytes cipher = encipher(key, record);
    const std::size_t cipherLength = cipher.size();
    cipher.resize(cipherLength + 8);
    Bytes text(destinationSize(cipherLength) * 2);
    const std::int32_t n = cob(cipher.data(), static_cast<std::uint32_t>(cipherLength), text.data(),
                               static_cast<std::uint32_t>(text.size()));
    if (n <= 0) {
        std::fprintf(stderr, "seed_corpus: cob failed with %d\n", n);
        std::exit(1);
    }
    text.resize(static_cast<std::size_t>(n));
    return text;
}

Bytes ascii(const char *s) { return Bytes(s, s + std::strlen(s)); }

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes withLineEnds(const Bytes &text, const char *lineEnd) {
    Bytes out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.insert(out.end(), lineEnd, lineEnd + std::strlen(lineEnd));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The block search target reads a compact form of clipboard text: a byte
// below 0x40 is a line of 4 * (b & 15) + 4 symbols with the line end of
// bits 4 and 5 (CR LF, LF, CR, none); 0x40 to 0x7F the character of code
// b - 0x40; from 0x80 on the Windows-1252 character b. A message's own line
// lengths are kept, so the seeds have the block shapes the codec writes.
Bytes compactLines(const Bytes &message, std::uint8_t lineEndBits) {
    Bytes out;
    std::size_t length = 0;
    for (std::uint8_t c : message) {
        if (c == '\r') continue;
        if (c == '\n') {
            const std::size_t quads = std::clamp<std::size_t>((length + 2) / 4, 1, 16);
            out.push_back(static_cast<std::uint8_t>((quads - 1) | (lineEndBits << 4)));
            length = 0;
        } else {
            ++length;
        }
    }
    return out;
}

Bytes compactProse(const char *line) {
    Bytes out;
    for (const char *p = line; *p; ++p) {
        const auto c = static_cast<std::uint8_t>(*p);
        // Letters become accented letters: still prose, never symbols.
        out.push_back(c < 0x40 ? static_cast<std::uint8_t>(c + 0x40) : static_cast<std::uint8_t>(0xC0 + (c & 0x1F)));
    }
    return out;
}

void writeBlockFinderSeeds(const fs::path &dir, const std::string &name, const Bytes &message) {
    const Bytes prose = compactProse("Hello Anna, here is the text:\r\n\r\n");
    const Bytes quoted = compactProse("> > see below, as agreed\r\n");
    const Bytes signature = {0x01};  // a word of symbols only, directly above
    for (std::uint8_t ends = 0; ends < 3; ++ends) {
        const Bytes lines = compactLines(message, ends);
        const std::string variant = name + "-ends" + std::to_string(ends);
        writeSeed(dir, variant + "-alone", lines);
        writeSeed(dir, variant + "-in-mail", join({prose, quoted, lines, compactProse("\r\nBye\r\n"), quoted}));
    }
    const Bytes lines = compactLines(message, 0);
    writeSeed(dir, name + "-signature-above", join({prose, signature, lines}));
    writeSeed(dir, name + "-indented", join({prose, compactProse("  "), lines}));
    writeSeed(dir, name + "-two-messages", join({lines, compactProse("\r\nand again\r\n"), lines}));
}

void writeDecompressSeeds(const fs::path &dir, const std::string &name, const Bytes &record) {
    const std::size_t length = std::min<std::size_t>(record.size(), tsn::kMaxBlockBody);
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        std::memcpy(tsn::g_engine.block_buf, record.data(), length);
        int compressed = 0;
        const std::uint32_t n = tsn::compress_block(static_cast<std::uint32_t>(length), width, compressed);
        if (compressed == 0) continue;
        Bytes seed{static_cast<std::uint8_t>(width - tsn::kMinCodeWidth)};
        seed.insert(seed.end(), tsn::g_engine.block_buf, tsn::g_engine.block_buf + n);
        writeSeed(dir, name + "-w" + std::to_string(width), seed);
    }
}

// Files to load into the text box: the texts of every size as Windows-1252,
// UTF-8 with and without a byte order mark, UTF-16 in both byte orders, and
// with line feeds or carriage returns alone.
void writeTextFileSeeds(const fs::path &dir) {
    for (int size : kTextSizes) {
        for (Content content : {Content::Prose, Content::Random}) {
            if (content == Content::Random && size < 100) continue;
            const std::string bytes = makeText(size, content);
            const std::u16string text = tessaline::FromWindows1252(bytes);
            const std::string utf8 = tessaline::ToUtf8(text);
            const std::string name = (content == Content::Prose ? "prose-" : "random-") + std::to_string(size);
            writeSeed(dir, name + "-1252", toBytes(bytes));
            writeSeed(dir, name + "-utf8", toBytes(utf8));
            writeSeed(dir, name + "-utf8-bom", toBytes("\xef\xbb\xbf" + utf8));
            std::string little("\xff\xfe");
            std::string big("\xfe\xff");
            for (const char16_t u : text) {
                little += static_cast<char>(u & 0xFF);
                little += static_cast<char>(u >> 8);
                big += static_cast<char>(u >> 8);
                big += static_cast<char>(u & 0xFF);
            }
            writeSeed(dir, name + "-utf16le", toBytes(little));
            writeSeed(dir, name + "-utf16be", toBytes(big));
            if (content == Content::Prose) {
                const Bytes crlf = toBytes(utf8);
                writeSeed(dir, name + "-lf", withLineEnds(crlf, "\n"));
                writeSeed(dir, name + "-cr", withLineEnds(crlf, "\r"));
            }
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_corpus DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    if (alb() != 1) {
        std::fprintf(stderr, "seed_corpus: the engine's storage could not be obtained\n");
        return 1;
    }
    const std::string messageKey = tessaline::EngineKey(kMessageKey);
    const auto *mkey = reinterpret_cast<const unsigned char *>(messageKey.data());
    unsigned char dcobKey[tsn::kKeySize];
    std::memset(dcobKey, kDcobKeyByte, sizeof dcobKey);

    int count = 0;
    for (const Record &r : makeRecords()) {
        const Bytes record = toBytes(r.bytes);
        writeSeed(root / "fuzz_record", r.name, record);

        const Bytes cipher = encipher(kDbKey, record);
        writeSeed(root / "fuzz_db", r.name + "-cipher", concat({kDbWideCapacity}, cipher));
        writeSeed(root / "fuzz_db", r.name + "-cipher-fixed", concat({kDbFixedCapacity}, cipher));
        writeSeed(root / "fuzz_db", r.name + "-cipher-exact", concat({kDbExactCapacity}, cipher));
        writeSeed(root / "fuzz_db", r.name + "-record", concat({kDbDamagedMode | kDbWideCapacity, 0}, record));
        writeSeed(root / "fuzz_db", r.name + "-record-damaged",
                  concat({kDbDamagedMode | kDbWideCapacity, 2, 0x01, 0x10, 0x5A, 0x00, 0x02, 0x01}, record));

        writeSeed(root / "fuzz_dcob", r.name, concat({kDcobKeyByte, kDcobExactShare}, messageText(dcobKey, record)));
        writeDecompressSeeds(root / "fuzz_decompress", r.name, record);

        const Bytes message = messageText(mkey, record);
        const fs::path decrypt = root / "fuzz_decrypt_message";
        writeSeed(decrypt, r.name, concat({0}, message));
        writeSeed(decrypt, r.name + "-in-mail",
                  concat({0}, join({ascii("Hello,\r\n\r\n"), message, ascii("\r\nBye")})));
        writeSeed(decrypt, r.name + "-lf", concat({0}, join({ascii("Hi\n\n"), withLineEnds(message, "\n")})));
        writeSeed(decrypt, r.name + "-cr", concat({0}, join({ascii("Hi\r\r"), withLineEnds(message, "\r")})));
        writeSeed(decrypt, r.name + "-regards-above", concat({0}, join({ascii("Regards\r\n"), message})));
        writeSeed(decrypt, r.name + "-indented",
                  concat({0}, join({ascii("Here it is, Anna:\r\n   "), message})));
        writeBlockFinderSeeds(root / "fuzz_block_finder", r.name, message);
        ++count;
    }
    writeTextFileSeeds(root / "fuzz_text_file");
    oi(kDbKey, 0, 0);  // leaves no key of ours in the engine
    dalb();
    std::printf("seed_corpus: %d records in every shape written to %s\n", count, root.c_str());
    return 0;
}
