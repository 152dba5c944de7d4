// The printable-text codec: alphabet, line layout, fill and trailer, the
// capacity rules of both directions and decoding of damaged or re-wrapped
// text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codec.h"
#include "state.h"
#include "tsn.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tsn::g_engine;

const std::string kUnshuffled =
    "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789.!";

std::string keyText(char first) {
    std::string key = "Codec key for the printable lines, sixty-four bytes long exactly";
    key[0] = first;
    return key;
}

void loadKey(const std::string &key, int32_t salt) {
    // Requires the key to be exactly kKeySize bytes, then loads it through oi with 1 and the salt.
    // Tests reload with the same key and salt whenever they need the same alphabet and line layout
    // again. In gtest, a failed ASSERT here only returns from this helper and not from the calling
    // test.
    ASSERT_EQ(key.size(), static_cast<std::size_t>(tsn::kKeySize));
    oi(reinterpret_cast<const unsigned char *>(key.data()), 1, salt);
}

// Copies the engine's current alphabet out as a plain string, so tests can compare or sort it
// without touching g_engine.
std::string currentAlphabet() {
    return {reinterpret_cast<const char *>(g_engine.alphabet), tsn::kAlphabetSize};
}

// The same n and seed always give the same bytes, which lets tests encode identical input again
// later; each byte is the low 8 bits of one mt19937 output.
Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto &x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// cob over a copy of data in a source buffer of exactly n + 5 bytes, so that
// the sanitizer build catches any write beyond the documented room.
int32_t encodeInto(const Bytes &data, std::string &text, uint32_t capacity) {
    // make_unique value-initializes the array, so the slack bytes past the data are zero.
    auto source = std::make_unique<uint8_t[]>(data.size() + tsn::kEncodeSourceSlack);
    std::copy(data.begin(), data.end(), source.get());
    // A zero capacity still gets one byte so the pointer is valid, but cob is told 0, so the
    // sanitizer flags any write at all.
    auto destination = std::make_unique<uint8_t[]>(capacity == 0 ? 1 : capacity);
    const int32_t r = cob(source.get(), static_cast<uint32_t>(data.size()), destination.get(), capacity);
    // On a failed result (zero or negative) the text stays empty, so partial output never reaches
    // a comparison.
    text.assign(reinterpret_cast<const char *>(destination.get()), r > 0 ? static_cast<std::size_t>(r) : 0);
    return r;
}

std::string encode(const Bytes &data) {
    std::string text;
    // 2n + 64 is far above the 3n/2 + 10 that the capacity test proves enough, so a failure here
    // comes from cob itself, not from a lack of room.
    const int32_t r = encodeInto(data, text, static_cast<uint32_t>(2 * data.size() + 64));
    EXPECT_GE(r, 0);
    return text;
}

// result is dcob's return: the data length, 0 when the text holds no data, or -1 when the capacity
// is too small.
struct Decoded {
    int32_t result;
    Bytes bytes;  // everything written, trailer included
};

// dcob over a copy of text into a destination of exactly the size it is
// entitled to: three bytes per four symbols, or the given capacity.
Decoded decode(const std::string &text, uint32_t capacity = 0) {
    const std::size_t symbols = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c != '\r' && c != '\n'; }));
    // Without a capacity, room is whole groups only. For example, 10 symbols give 10 / 4 * 3 = 6
    // bytes, and the two leftover symbols are ignored as a partial group.
    const std::size_t room = capacity != 0 ? capacity : symbols / 4 * 3;
    Bytes source(text.begin(), text.end());
    auto destination = std::make_unique<uint8_t[]>(room == 0 ? 1 : room);
    // Empty text passes a null source. The capacity goes through unchanged, so 0 reaches dcob as
    // "no limit" while the buffer is still sized by room.
    const int32_t r = dcob(source.empty() ? nullptr : source.data(), static_cast<uint32_t>(source.size()),
                           destination.get(), capacity);
    // The whole room is copied back, including the trailer. Since the buffer started zeroed, any
    // byte dcob did not write reads as 0.
    return {r, Bytes(destination.get(), destination.get() + room)};
}

// Splits on CR LF only, so a lone LF stays inside a line. Text that does not end in CR LF fails
// the test, and its tail is dropped.
std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The symbols of bytes (a whole number of groups) in the current alphabet.
std::string symbolsFor(const Bytes &bytes) {
    const std::string a = currentAlphabet();
    std::string s;
    // Any bytes left over after whole groups of three are dropped. Each group is packed big-endian
    // into 24 bits and split into four 6-bit indices, high to low. For example, 0, 0x11, 0x22
    // gives v = 0x001122 and the indices 0, 1, 4, 34.
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) s += a[(v >> shift) & 63];
    }
    return s;
}

// ---------------------------------------------------------------- alphabet

TEST(Alphabet, AllZeroDigestGivesAFixedOrder) {
    const uint8_t zero[16] = {};
    // build_alphabet is called directly with a digest, bypassing oi, so the expected order depends
    // only on those 16 bytes.
    tsn::build_alphabet(zero);
    EXPECT_EQ(currentAlphabet(), "bCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789.!AaB");
}

TEST(Alphabet, EachKeyGivesItsOwnPermutationOfTheSymbols) {
    // Every key's alphabet must sort to the same string as kUnshuffled, which makes it a
    // permutation of the same 64 symbols. It must also differ from each alphabet seen before.
    std::string sorted = kUnshuffled;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> seen;
    for (char first : {'A', 'B', 'C', 'x', '7'}) {
        loadKey(keyText(first), 0);
        std::string a = currentAlphabet();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), a), seen.end()) << "key starting with " << first;
        seen.push_back(a);
        std::sort(a.begin(), a.end());
        EXPECT_EQ(a, sorted) << "key starting with " << first;
    }
}

TEST(Alphabet, CobAndDcobRebuildItFromTheKeyDigest) {
    loadKey(keyText('A'), 7);
    const Bytes data = randomBytes(100, 1);
    const std::string text = encode(data);
    const std::string alphabet = currentAlphabet();

    // Reloading the key with the same salt is what makes the second encode lay out the same lines.
    // The alphabet is then overwritten with 'Q' and with zeros, so matching text and a good decode
    // can only come from rebuilding it from the key digest.
    loadKey(keyText('A'), 7);
    std::memset(g_engine.alphabet, 'Q', tsn::kAlphabetSize);
    EXPECT_EQ(encode(data), text);
    std::memset(g_engine.alphabet, 0, tsn::kAlphabetSize);
    const Decoded d = decode(text);
    EXPECT_EQ(d.result, 100);
    EXPECT_EQ(currentAlphabet(), alphabet);
}

// ---------------------------------------------------------------- cci

TEST(SymbolLookup, ReportsMissingAlphabetFirst) {
    std::memset(g_engine.alphabet, 0, tsn::kAlphabetSize);
    // With a zeroed alphabet, every input gives -2, even ones outside the byte range such as
    // 0x141.
    for (int32_t ch : std::initializer_list<int32_t>{0, 'A', '!', 13, 0x141}) EXPECT_EQ(cci(ch), -2) << ch;
    loadKey(keyText('A'), 0);
    EXPECT_NE(cci('A'), -2);
}

TEST(SymbolLookup, GivesPositionsOfSymbolsAndMinusOneForAllElse) {
    loadKey(keyText('B'), 0);
    const std::string a = currentAlphabet();
    for (int i = 0; i < tsn::kAlphabetSize; ++i) {
        const int ch = static_cast<unsigned char>(a[i]);
        EXPECT_EQ(cci(ch), i) << a[i];
        // Adding 0x100 or subtracting 0x200 leaves the low byte unchanged, so the position is the
        // same.
        EXPECT_EQ(cci(ch + 0x100), i) << "only the low byte counts: " << a[i];
        EXPECT_EQ(cci(ch - 0x200), i) << "only the low byte counts: " << a[i];
    }
    // This checks symbols from other text encodings, line breaks, controls and high bytes. -1 and
    // 0x100 land here too, since their low bytes are 0xFF and 0 and neither is a symbol.
    for (int32_t ch : std::initializer_list<int32_t>{0, 13, 10, ' ', '+', '/', '=', '-', '\t', 0x7F, 0x80, 0xE9, 0xFF, -1, 0x100})
        EXPECT_EQ(cci(ch), -1) << ch;
}

// ---------------------------------------------------------------- cob layout

TEST(Encode, LinesFillAndTrailerFollowTheLayout) {
    std::vector<std::size_t> sizes;
    // Every n up to 200 covers each fill and line-length case; the larger sizes straddle 4096 and
    // run to many lines.
    for (std::size_t n = 1; n <= 200; ++n) sizes.push_back(n);
    for (std::size_t n : {1000u, 4096u, 4097u, 4098u, 40960u}) sizes.push_back(n);
    loadKey(keyText('C'), 31);
    for (std::size_t n : sizes) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const Bytes data = randomBytes(n, static_cast<unsigned>(n));
        std::string text;
        const int32_t r = encodeInto(data, text, static_cast<uint32_t>(2 * n + 64));
        ASSERT_EQ(static_cast<std::size_t>(r), text.size());

        const std::vector<std::string> lines = splitLines(text);
        ASSERT_FALSE(lines.empty());
        std::string symbols;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t len = lines[i].size();
            if (i + 1 < lines.size()) {
                // Lines before the last hold 33, 36, 39 or 42 bytes, which is 44 to 56 symbols in
                // steps of four.
                EXPECT_TRUE(len == 44 || len == 48 || len == 52 || len == 56) << "line " << i << ": " << len;
            } else {
                // The last line holds at least one data group plus the trailer group, which is 8
                // symbols. At most it holds 42 bytes plus the 3-byte trailer: 45 bytes, or 60
                // symbols.
                EXPECT_TRUE(len >= 8 && len <= 60 && len % 4 == 0) << "last line: " << len;
            }
            symbols += lines[i];
        }
        for (char c : symbols) ASSERT_GE(cci(static_cast<unsigned char>(c)), 0) << int{c};

        // Fill pads n up to a multiple of three, and the trailer adds one more group. For n = 1:
        // fill is 2, and (1 + 2 + 3) / 3 * 4 = 8 symbols.
        const std::size_t fill = (3 - n % 3) % 3;
        ASSERT_EQ(symbols.size(), (n + fill + 3) / 3 * 4);
        const Decoded d = decode(text);
        EXPECT_EQ(d.result, static_cast<int32_t>(n));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), d.bytes.begin()));
        // The trailer starts right after the data and fill, and its first byte equals the fill
        // count.
        EXPECT_EQ(d.bytes[n + fill], fill) << "the trailer records the fill";
    }
}

// Worked out by hand: with an all-zero digest the alphabet is the fixed
// order above, and crand from seed 1 gives 41, 18467, 6334, 26500, 19169.
// One byte: fill 41, 35 (0x23); line draw 6334 takes the rest; trailer 2,
// 132, 225. 42 bytes: no fill; first draw 41 -> 36 bytes; second draw 18467
// -> 42 covers the last 6, trailer 0, 190, 132.
TEST(Encode, KnownTextForAFixedAlphabetAndCrandState) {
    Bytes counting(42);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i);
    const struct {
        Bytes data;
        const char *text;
    } cases[] = {
        {{0x42}, "jstTbvLS\r\n"},
        {counting, "bbdcbzjECrpfcjvHDb3iD0bKdShlEKnNeCtoe0zQFS!rfkfT\r\nGcluG1rWbH9d\r\n"},
    };
    for (const auto &c : cases) {
        // The digest is set directly and crand is seeded to 1, instead of calling loadKey, so that
        // the output follows the hand-worked trace above; decode rebuilds the same alphabet from
        // that digest.
        std::memset(g_engine.key_digest, 0, tsn::kDigestSize);
        tsn::crand_seed(1);
        EXPECT_EQ(encode(c.data), c.text);
        const Decoded d = decode(c.text);
        EXPECT_EQ(d.result, static_cast<int32_t>(c.data.size()));
    }
}

TEST(Encode, OneByteBecomesOneLineOfEightSymbols) {
    loadKey(keyText('D'), 5);
    const std::string text = encode({0x42});
    // 1 data byte, 2 fill bytes and 3 trailer bytes make 6 bytes, which is 8 symbols plus CR LF:
    // 10 characters.
    ASSERT_EQ(text.size(), 10u);
    EXPECT_EQ(text.substr(8), "\r\n");
    const Decoded d = decode(text);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.bytes[0], 0x42);
    EXPECT_EQ(d.bytes[3], 2) << "two fill bytes";
}

TEST(Encode, EmptySourceWritesNothingAndDrawsNothing) {
    loadKey(keyText('D'), 5);
    // Seeding, drawing once and reseeding records what the next draw should be. If cob drew for
    // the empty source, the final crand would return something else.
    tsn::crand_seed(9);
    const int next = tsn::crand();
    tsn::crand_seed(9);
    // The source is only the slack, so even zero-length data has its documented room.
    uint8_t source[tsn::kEncodeSourceSlack] = {};
    uint8_t destination[4] = {1, 2, 3, 4};
    EXPECT_EQ(cob(source, 0, destination, sizeof destination), 0);
    // Empty input returns 0 even with zero capacity, and the destination is left untouched.
    EXPECT_EQ(cob(source, 0, destination, 0), 0);
    EXPECT_EQ(destination[0], 1);
    EXPECT_EQ(tsn::crand(), next);
}

// The first line's length is the first crand draw (no fill for 42 bytes):
// a draw of 3 (mod 4) makes the line long enough to take the trailer too.
TEST(Encode, FortyTwoBytesTakeOneOrTwoLinesByTheFirstDraw) {
    loadKey(keyText('E'), 0);
    const Bytes data = randomBytes(42, 42);
    // For each residue 0 to 3, seeds are scanned until the first draw has that residue; then crand
    // is reseeded so encode's first draw is that one.
    for (int wanted = 0; wanted < 4; ++wanted) {
        uint32_t seed = 1;
        for (;; ++seed) {
            tsn::crand_seed(seed);
            if (tsn::crand() % 4 == wanted) break;
        }
        tsn::crand_seed(seed);
        const std::vector<std::string> lines = splitLines(encode(data));
        // The first line takes (draw mod 4 + 11) * 3 bytes. For residue 0 that is 33 bytes, or 44
        // symbols, leaving 9 bytes plus the trailer for a 16-symbol second line. Residue 3 takes
        // all 42 bytes, so the trailer joins the same line: 45 bytes, or 60 symbols.
        const std::size_t firstLen = static_cast<std::size_t>((wanted + 11) * 3);
        if (wanted == 3) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].size(), 60u);
        } else {
            ASSERT_EQ(lines.size(), 2u) << "first draw " << wanted;
            EXPECT_EQ(lines[0].size(), firstLen / 3 * 4);
            EXPECT_EQ(lines[1].size(), (42 - firstLen + 3) / 3 * 4);
        }
    }
}

TEST(Encode, SameKeySaltAndTextGiveTheSameCharacters) {
    const Bytes data = randomBytes(5000, 3);
    loadKey(keyText('F'), 5000);
    const std::string first = encode(data);
    loadKey(keyText('G'), 17);
    // The encode in between changes the alphabet and advances crand, so reloading F with salt 5000
    // must restore both.
    encode(data);  // something else in between
    loadKey(keyText('F'), 5000);
    EXPECT_EQ(encode(data), first);
    loadKey(keyText('F'), 5001);
    EXPECT_NE(encode(data), first) << "another salt lays out other lines";
}

// The header promises 3n/2 + 10 characters always suffice, and 1.5 n alone
// from 74 bytes on; the layout varies with the salt, so try several.
TEST(Encode, TheDocumentedDestinationSizeAlwaysSuffices) {
    for (int32_t salt : {1, 2, 3, 1000, 65535}) {
        loadKey(keyText('X'), salt);
        for (uint32_t n = 1; n <= 3000; ++n) {
            const Bytes data = randomBytes(n, n);
            std::string text;
            // This is integer arithmetic: n = 1 gives 11, which covers the 10 characters of a
            // one-byte encode.
            const uint32_t roomy = 3 * n / 2 + 10;
            ASSERT_GT(encodeInto(data, text, roomy), 0) << "n = " << n << ", salt " << salt;
            if (n >= 74) {
                ASSERT_LE(text.size(), 3 * n / 2) << "n = " << n << ", salt " << salt;
            }
        }
    }
}

TEST(Encode, StopsWhenTheNextLineWouldNotFit) {
    loadKey(keyText('H'), 12);
    const Bytes data = randomBytes(500, 4);
    const std::string full = encode(data);
    const std::vector<std::string> lines = splitLines(full);
    ASSERT_GT(lines.size(), 3u);
    // Counts the line's CR LF too.
    const std::size_t firstLine = lines[0].size() + 2;

    // An exact fit succeeds. One byte short fails but keeps every line before the last. Exactly
    // the first line's size keeps that line, and anything less writes nothing. In every case no
    // byte at or past the capacity may change.
    const struct {
        uint32_t capacity;
        int32_t result;
        std::size_t keptPrefix;
    } cases[] = {
        {static_cast<uint32_t>(full.size()), static_cast<int32_t>(full.size()), full.size()},
        {static_cast<uint32_t>(full.size() - 1), -1, full.size() - lines.back().size() - 2},
        {static_cast<uint32_t>(firstLine), -1, firstLine},
        {static_cast<uint32_t>(firstLine - 1), -1, 0},
        {1, -1, 0},
        {0, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        // Reloading the same key and salt makes each run lay out the same lines as full.
        loadKey(keyText('H'), 12);
        auto source = std::make_unique<uint8_t[]>(data.size() + tsn::kEncodeSourceSlack);
        std::copy(data.begin(), data.end(), source.get());
        // The buffer is wider than the full text and filled with 0xEE, so any write past the
        // capacity shows up.
        std::vector<uint8_t> destination(full.size() + 16, 0xEE);
        EXPECT_EQ(cob(source.get(), static_cast<uint32_t>(data.size()), destination.data(), c.capacity), c.result);
        EXPECT_EQ(std::string(destination.begin(), destination.begin() + static_cast<std::ptrdiff_t>(c.keptPrefix)),
                  full.substr(0, c.keptPrefix));
        for (std::size_t i = c.capacity; i < destination.size(); ++i)
            ASSERT_EQ(destination[i], 0xEE) << "written beyond the capacity at " << i;
    }
}

// ---------------------------------------------------------------- dcob

TEST(Decode, IgnoresLineBreaksWhereverTheyAre) {
    loadKey(keyText('I'), 99);
    const Bytes data = randomBytes(700, 5);
    const std::string text = encode(data);
    std::string symbols;
    for (char c : text) {
        if (c != '\r' && c != '\n') symbols += c;
    }
    // A break goes before each every-th symbol, counting from the first, and one more at the end.
    auto rewrap = [&](std::size_t every, const std::string &brk) {
        std::string out;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            if (i % every == 0) out += brk;
            out += symbols[i];
        }
        return out + brk;
    };
    auto replaceAll = [](std::string s, const std::string &from, const std::string &to) {
        // The search resumes past the inserted text. Otherwise a replacement that contains from,
        // as in "\r\n" to "\r\n\r\n\n\r", would be found again without end.
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
        return s;
    };
    // Covers no breaks at all, LF only, CR only, runs of mixed breaks, breaks every 7 symbols that
    // split groups, and a CR between each pair of symbols.
    const std::string variants[] = {
        symbols,
        replaceAll(text, "\r\n", "\n"),
        replaceAll(text, "\r\n", "\r"),
        replaceAll(text, "\r\n", "\r\n\r\n\n\r"),
        rewrap(7, "\r\n"),
        rewrap(64, "\n"),
        rewrap(1, "\r"),
    };
    for (const std::string &v : variants) {
        const Decoded d = decode(v);
        EXPECT_EQ(d.result, 700);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), d.bytes.begin()));
    }
}

TEST(Decode, IgnoresATrailingPartialGroup) {
    loadKey(keyText('J'), 3);
    const Bytes data = randomBytes(61, 6);
    const std::string text = encode(data);
    const std::string a = currentAlphabet();
    // 61 bytes need 2 fill bytes and the trailer, 66 bytes or 88 symbols. One, two or three extra
    // symbols never complete a group.
    for (const std::string &extra : {a.substr(0, 1), a.substr(5, 2), a.substr(9, 3) + "\r\n"}) {
        const Decoded d = decode(text + extra);
        EXPECT_EQ(d.result, 61) << extra;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), d.bytes.begin()));
    }
}

TEST(Decode, TextWithoutAWholeGroupHoldsNoData) {
    loadKey(keyText('K'), 0);
    const std::string a = currentAlphabet();
    // Each text has fewer than four symbols, so with or without a capacity the result is 0.
    for (const std::string &text : {std::string(), std::string("\r\n\r\n"), a.substr(0, 3),
                                     a.substr(0, 2) + "\r\n" + a.substr(3, 1)}) {
        EXPECT_EQ(decode(text).result, 0) << text;
        EXPECT_EQ(decode(text, 16).result, 0) << text;
    }
}

// The trailer's first byte is trusted only when cob could have written it;
// the length can then never be negative whatever the text holds.
TEST(Decode, AnImpossibleFillCountGivesNoData) {
    loadKey(keyText('L'), 0);
    const struct {
        Bytes decoded;
        int32_t result;
    } cases[] = {
        {{0, 0x11, 0x22}, 0},
        {{1, 0x11, 0x22}, 0},
        {{2, 0x11, 0x22}, 0},
        {{0xAA, 0xBB, 0xCC, 0, 0x11, 0x22}, 3},
        {{0xAA, 0xBB, 0xCC, 1, 0x11, 0x22}, 2},
        {{0xAA, 0xBB, 0xCC, 2, 0x11, 0x22}, 1},
        {{0xAA, 0xBB, 0xCC, 3, 0x11, 0x22}, 0},
        {{0xAA, 0xBB, 0xCC, 7, 0x11, 0x22}, 0},
        {{0xAA, 0xBB, 0xCC, 0xFF, 0x11, 0x22}, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 0x11, 0x22}, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 0x11, 0x22}, 7},
    };
    for (const auto &c : cases) {
        const Decoded d = decode(symbolsFor(c.decoded) + "\r\n");
        EXPECT_EQ(d.result, c.result) << "fill byte " << int{c.decoded[c.decoded.size() - 3]};
        // room equals the whole-group size here, so dcob's output, trailer included, must
        // reproduce the bytes exactly.
        EXPECT_EQ(d.bytes, c.decoded);
    }
}

TEST(Decode, WithTheWrongKeyStaysWithinTheDecodedBytes) {
    for (std::size_t n : {1u, 2u, 3u, 10u, 44u, 300u, 2000u}) {
        for (char other : {'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U'}) {
            loadKey(keyText('M'), 1);
            const std::string text = encode(randomBytes(n, static_cast<unsigned>(n)));
            loadKey(keyText(other), 0);
            const Decoded d = decode(text);
            // k is the whole-group byte count; with another key's alphabet the trailer is
            // meaningless, yet the length must stay from 0 to k - 3.
            const int32_t k = static_cast<int32_t>(d.bytes.size());
            EXPECT_GE(d.result, 0) << n << other;
            EXPECT_LE(d.result, k - 3) << n << other;
        }
    }
}

TEST(Decode, ACapacityIsAHardLimit) {
    loadKey(keyText('V'), 8);
    const Bytes data = randomBytes(95, 9);  // 95 + 1 fill + 3 trailer = 99 bytes decoded
    const std::string text = encode(data);
    // Capacity 0 means no limit. 99 is an exact fit, trailer included, and anything smaller fails
    // with -1.
    const struct {
        uint32_t capacity;
        int32_t result;
    } cases[] = {
        {0, 95}, {99, 95}, {100, 95}, {1000, 95}, {98, -1}, {96, -1}, {3, -1}, {1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        // Salt 0 differs from the encoding salt 8, so the results also show that decoding does not
        // depend on the salt.
        loadKey(keyText('V'), 0);
        const Decoded d = decode(text, c.capacity);
        EXPECT_EQ(d.result, c.result);
        if (c.result < 0) {
            // With the zeroed buffer, all zeros means dcob wrote nothing at all.
            EXPECT_TRUE(std::all_of(d.bytes.begin(), d.bytes.end(), [](uint8_t b) { return b == 0; }))
                << "nothing is written when the bytes would not fit";
        } else {
            EXPECT_TRUE(std::equal(data.begin(), data.end(), d.bytes.begin()));
        }
    }
}

TEST(Decode, InterleavesWithEncodingUnderOneKey) {
    loadKey(keyText('W'), 40);
    // 33 bytes need no fill and 34 need two, so both trailer cases pass through an encode that
    // follows a decode.
    const Bytes first = randomBytes(33, 10);
    const Bytes second = randomBytes(34, 11);
    const std::string a = encode(first);
    const Decoded da = decode(a);
    const std::string b = encode(second);
    const Decoded db = decode(b);
    EXPECT_EQ(da.result, 33);
    EXPECT_EQ(db.result, 34);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), da.bytes.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), db.bytes.begin()));
}

}  // namespace
