// Writes the engine's failure vectors from its known-answer vectors: each one
// takes a recorded message and does to it one thing that mail or a person
// does (a wrong key, a changed character, a lost line, a cut end), and
// records what dcob and db then return. Run once and reviewed; the files are
// committed and never made again to let a test pass. A damaged character is
// written back in place, so a failure vector differs from the printable lines
// of its known-answer vector only where the comment says.
//   make_failure_vectors VECTOR-FOLDER OUTPUT-FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/VectorFile.h"
#include "tsn.h"

namespace {

using vector_file::Bytes;
using vector_file::Failure;
using vector_file::KnownAnswer;

KnownAnswer readKnownAnswer(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::string error;
    const auto v = vector_file::ReadEngineVector(in, file.filename().string(), error);
    if (!v || !v->knownAnswer || !v->knownAnswer->printable) {
        throw std::runtime_error(file.string() + ": not a known-answer vector with printable lines " + error);
    }
    return *v->knownAnswer;
}

// The failure vectors' sequence, as the application decrypts.
Failure outcomeOf(const Bytes &key, const Bytes &printable) {
    Failure f{key, printable, 0, 0};
    Bytes text = printable;
    Bytes decoded(text.size() + 1);
    oi(key.data(), 0, 0);
    f.dcobResult = dcob(text.data(), static_cast<uint32_t>(text.size()), decoded.data(),
                        static_cast<uint32_t>(decoded.size()));
    const uint32_t n = f.dcobResult > 0 ? static_cast<uint32_t>(f.dcobResult) : 0;
    Bytes plain(n * vector_file::kDbDestinationPerByte + 1);
    oi(key.data(), 1, static_cast<int32_t>(n));
    f.dbResult = db(decoded.data(), n, plain.data(), static_cast<uint32_t>(n * vector_file::kDbDestinationPerByte));
    return f;
}

// Where each symbol lies in the printable lines, CR and LF skipped.
std::vector<std::size_t> symbolPositions(const Bytes &printable) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < printable.size(); ++i) {
        if (printable[i] != '\r' && printable[i] != '\n') at.push_back(i);
    }
    return at;
}

// The printable lines with one byte of what they encode changed by mask: the
// four symbols of its group are written again with the key's symbol order,
// and only those whose value changed differ.
Bytes withByteChanged(const Bytes &key, const Bytes &printable, std::size_t offset, uint8_t mask) {
    const auto at = symbolPositions(printable);
    Bytes text = printable;
    Bytes decoded(text.size());
    oi(key.data(), 0, 0);
    if (dcob(text.data(), static_cast<uint32_t>(text.size()), decoded.data(), static_cast<uint32_t>(decoded.size())) <= 0) {
        throw std::runtime_error("the known-answer lines do not decode");
    }
    const std::size_t group = offset / 3;
    if (4 * group + 3 >= at.size()) throw std::runtime_error("offset beyond the encoded bytes");
    decoded[offset] ^= mask;
    uint8_t symbolOf[64] = {};
    for (int c = 0; c < 256; ++c) {
        const int32_t value = cci(c);
        if (value >= 0) symbolOf[value] = static_cast<uint8_t>(c);
    }
    const uint8_t *b = &decoded[3 * group];
    const uint8_t values[4] = {static_cast<uint8_t>(b[0] >> 2),
                               static_cast<uint8_t>(((b[0] & 3) << 4) | (b[1] >> 4)),
                               static_cast<uint8_t>(((b[1] & 15) << 2) | (b[2] >> 6)),
                               static_cast<uint8_t>(b[2] & 63)};
    Bytes damaged = printable;
    for (std::size_t i = 0; i < 4; ++i) damaged[at[4 * group + i]] = symbolOf[values[i]];
    return damaged;
}

std::vector<Bytes> linesOf(const Bytes &printable) {
    std::vector<Bytes> lines(1);
    for (const uint8_t c : printable) {
        lines.back().push_back(c);
        if (c == '\n') lines.emplace_back();
    }
    lines.pop_back();
    return lines;
}

Bytes joined(const std::vector<Bytes> &lines) {
    Bytes all;
    for (const auto &line : lines) all.insert(all.end(), line.begin(), line.end());
    return all;
}

// A text value as the vector files write it: \r \n \t \\ and \xHH escapes,
// a space at the end of a physical line as \x20, folded after each \n.
std::string textValue(const Bytes &bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        const bool lineEnds = i + 1 == bytes.size() || bytes[i + 1] == '\n';
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
            if (i + 1 < bytes.size()) out += "\n ";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c > 0x7e || (c == ' ' && lineEnds)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string dcobName(int32_t result) {
    if (result == TSN_DCOB_NOTHING) return " (TSN_DCOB_NOTHING)";
    if (result == TSN_DCOB_TOO_SMALL) return " (TSN_DCOB_TOO_SMALL)";
    return " (a length)";
}

std::string dbName(int32_t result) {
    switch (result) {
    case TSN_DB_INPUT_TRUNCATED: return " (TSN_DB_INPUT_TRUNCATED)";
    case TSN_DB_TOO_SMALL: return " (TSN_DB_TOO_SMALL)";
    case TSN_DB_BAD_LENGTH: return " (TSN_DB_BAD_LENGTH)";
    case TSN_DB_BAD_DIGEST: return " (TSN_DB_BAD_DIGEST)";
    default: break;
    }
    if (result < TSN_DB_BAD_BLOCK_BASE && result >= TSN_DB_BAD_BLOCKS(TSN_DB_MAX_BAD_BLOCKS)) {
        return " (TSN_DB_BAD_BLOCKS(" + std::to_string(TSN_DB_BAD_BLOCK_BASE - result) + "))";
    }
    return "";
}

void write(const std::filesystem::path &folder, const std::string &name, const std::string &comment,
           const Failure &f) {
    if (f.dbResult >= 0) throw std::runtime_error(name + ": db succeeded, which is no failure");
    std::ofstream out(folder / (name + ".vec"), std::ios::binary);
    out << comment;
    out << "# dcob gives " << f.dcobResult << dcobName(f.dcobResult) << ", db " << f.dbResult << dbName(f.dbResult)
        << ".\n";
    out << "key: " << textValue(f.key) << "\n";
    out << "printable: " << textValue(f.printable) << "\n";
    out << "dcob_result: " << f.dcobResult << "\n";
    out << "db_result: " << f.dbResult << "\n";
    if (!out) throw std::runtime_error("could not write " + name + ".vec");
    std::printf("%-32s dcob %6d  db %4d\n", name.c_str(), static_cast<int>(f.dcobResult),
                static_cast<int>(f.dbResult));
}

std::string lineList(const std::vector<std::size_t> &numbers) {
    std::string s;
    for (const auto n : numbers) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}

void makeAll(const std::filesystem::path &in, const std::filesystem::path &out) {
    const KnownAnswer oneByte = readKnownAnswer(in / "one_byte.vec");
    const KnownAnswer compressed = readKnownAnswer(in / "repetitive_compressed.vec");
    const KnownAnswer prose = readKnownAnswer(in / "two_blocks_prose.vec");

    {
        Bytes key = oneByte.key;
        key.back() = ',';
        write(out, "fail_wrong_key",
              "# one_byte.vec read with a key that differs in its last byte (\",\" for \".\"):\n"
              "# the symbol order differs, so the trailer's fill count is arbitrary, and as a\n"
              "# rule not one that cob writes; db of nothing finds no digest.\n",
              outcomeOf(key, *oneByte.printable));
    }
    {
        // About one wrong key in 85 reads a fill count of 0, 1 or 2 from the
        // trailer; the first such last byte is taken, so that db itself
        // meets the wrong key.
        Bytes key = oneByte.key;
        Failure f;
        for (key.back() = '!'; key.back() <= '~'; ++key.back()) {
            if (key.back() == oneByte.key.back()) continue;
            f = outcomeOf(key, *oneByte.printable);
            if (f.dcobResult > 0) break;
        }
        if (f.dcobResult <= 0) throw std::runtime_error("no wrong key got past dcob");
        write(out, "fail_wrong_key_db",
              std::string("# one_byte.vec read with a key that differs in its last byte (\"") +
                  static_cast<char>(key.back()) +
                  "\" for \".\"), one\n"
                  "# of the few wrong keys whose symbol order still gives a fill count that cob\n"
                  "# writes: dcob returns a length, and db meets the wrong key.\n",
              f);
    }
    {
        // One-byte text: the header, the one body byte, then the 16 digest bytes.
        const std::size_t body = oneByte.ciphertext.size() - 17;
        const Bytes lines = withByteChanged(oneByte.key, *oneByte.printable, body, 0x80);
        write(out, "fail_damaged_symbol",
              "# one_byte.vec with one symbol changed: the one holding the top bit of ciphertext\n"
              "# byte " + std::to_string(body) +
                  ", the block's one body byte (stored, not compressed). The block\n"
                  "# deciphers to a wrong byte, which only the digest shows.\n",
              outcomeOf(oneByte.key, lines));
    }
    {
        // The one block's body ends where the 16 digest bytes begin, and is
        // longer than 32 bytes here, since the header takes 383 at most. A
        // changed bit of a code often leaves another valid code (db then
        // gives TSN_DB_BAD_DIGEST); the first bit from the top that leaves
        // an undecodable stream is taken.
        const std::size_t offset = compressed.ciphertext.size() - 16 - 32;
        Bytes lines;
        int bit = 7;
        for (; bit >= 0; --bit) {
            lines = withByteChanged(compressed.key, *compressed.printable, offset, static_cast<uint8_t>(1 << bit));
            if (outcomeOf(compressed.key, lines).dbResult == TSN_DB_BAD_BLOCKS(1)) break;
        }
        if (bit < 0) throw std::runtime_error("no bit of the body byte makes the block bad");
        write(out, "fail_damaged_compressed_block",
              "# repetitive_compressed.vec with one symbol changed: the one holding bit " + std::to_string(bit) +
                  " of\n"
                  "# ciphertext byte " +
                  std::to_string(offset) +
                  ", inside the compressed body, which then no longer\n"
                  "# decompresses.\n",
              outcomeOf(compressed.key, lines));
    }
    {
        // The hidden high length byte is somewhere in header bytes 128..255;
        // of all header bytes only it turns the block length above 10,232
        // when its bit 6 is flipped (the low byte moves it by 64 at most).
        std::vector<std::size_t> found;
        Bytes lines;
        for (std::size_t offset = 0; offset < 256; ++offset) {
            const Bytes candidate = withByteChanged(oneByte.key, *oneByte.printable, offset, 0x40);
            if (outcomeOf(oneByte.key, candidate).dbResult == TSN_DB_BAD_LENGTH) {
                found.push_back(offset);
                lines = candidate;
            }
        }
        if (found.size() != 1) throw std::runtime_error("the hidden length byte was not found once: " + lineList(found));
        write(out, "fail_block_length",
              "# one_byte.vec with one symbol changed: the one holding bit 6 of ciphertext\n"
              "# byte " + std::to_string(found[0]) +
                  ", block 0's hidden high length byte, so that the block length\n"
                  "# reads 16,384 or more.\n",
              outcomeOf(oneByte.key, lines));
    }
    {
        // The trailer is the last group: its first byte is the fill count.
        const std::size_t groups = symbolPositions(*oneByte.printable).size() / 4;
        const std::size_t fill = 3 * groups - 3;
        const Bytes lines = withByteChanged(oneByte.key, *oneByte.printable, fill, 0x80);
        write(out, "fail_bad_trailer",
              "# one_byte.vec with one symbol of the last group changed, so that the trailer's fill\n"
              "# count has its top bit set (cob writes only 0, 1 or 2); db of nothing finds no\n"
              "# digest.\n",
              outcomeOf(oneByte.key, lines));
    }
    {
        const auto lines = linesOf(*prose.printable);
        // The line before the last: the trailer stays, the second block loses bytes.
        const std::size_t lost = lines.size() - 2;
        auto kept = lines;
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(lost));
        write(out, "fail_lost_line",
              "# two_blocks_prose.vec without its line " + std::to_string(lost + 1) + " of " +
                  std::to_string(lines.size()) +
                  ": the trailer is intact, so\n"
                  "# dcob gives the ciphertext less that line's bytes, and db runs out of them.\n",
              outcomeOf(prose.key, joined(kept)));
    }
    {
        const auto lines = linesOf(*prose.printable);
        const std::size_t kept = lines.size() / 2;
        write(out, "fail_truncated",
              "# two_blocks_prose.vec cut after its line " + std::to_string(kept) + " of " +
                  std::to_string(lines.size()) +
                  ", as a mail cut short: the\n"
                  "# last group read is ciphertext, not the trailer, so the fill count it gives is\n"
                  "# arbitrary.\n",
              outcomeOf(prose.key, joined(std::vector<Bytes>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(kept)))));
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_failure_vectors VECTOR-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    if (alb() != TSN_STORAGE_READY) {
        std::fprintf(stderr, "alb failed\n");
        return 1;
    }
    try {
        makeAll(argv[1], argv[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        dalb();
        return 1;
    }
    dalb();
    return 0;
}
