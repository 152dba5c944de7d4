#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cipher.h"
#include "state.h"
#include "tsn.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kUntouched = 0xFF;  // fill of destinations, to see what was written

// 64 key bytes cycled from a phrase; different phrases give different blocks.
Bytes keyFrom(const std::string &phrase) {
    Bytes k(tsn::kKeySize);
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<uint8_t>(phrase[i % phrase.size()]);
    return k;
}

const Bytes kKeyA = keyFrom("The owl of Minerva spreads its wings only with the falling dusk. ");
const Bytes kKeyB = keyFrom("7g#Lq2!vR9@xW4$zK8%mN1^pT6&hJ3*c");
const Bytes kKeyC = keyFrom("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz-");
const Bytes kKeyD = keyFrom("THE OWL OF MINERVA SPREADS ITS WINGS ONLY WITH THE FALLING DUSK. ");

Bytes prose(std::size_t n, unsigned seed = 3) {
    static const char *const kWords[] = {
        "the",    "quiet",   "harbour", "keeps",     "its",     "boats",    "until",
        "morning", "when",   "every",   "sailor",    "reads",   "a",        "letter",
        "from",   "home",    "while",   "gulls",     "circle",  "over",     "grey",
        "water",  "and",     "wind",    "lantern",   "northern", "shipwright", "copper",
        "whistle", "seventeen", "Tuesday", "beneath", "orchard", "quarrel", "velvet"};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        s += kWords[rng() % std::size(kWords)];
        s += (rng() % 9 == 0) ? ".\r\n" : " ";
    }
    return Bytes(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes randomBytes(std::size_t n, unsigned seed = 5) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto &x : b) x = static_cast<uint8_t>(rng());
    return b;
}

Bytes repetitive(std::size_t n) { return Bytes(n, 'A'); }

// Random even bytes below 128: 64 symbols, too many for the compressor, and
// no run of more than six 1 bits anywhere, so read as codes of 10 to 12 bits
// they never contain an end code.
Bytes evenLowBytes(std::size_t n) {
    std::mt19937 rng(9);
    Bytes b(n);
    for (auto &x : b) x = static_cast<uint8_t>((rng() % 64) * 2);
    return b;
}

class Cipher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(alb(), 1); }
    void TearDown() override { dalb(); }

    static void expectKeyErased() {
        EXPECT_EQ(Bytes(tsn::g_engine.key_block, tsn::g_engine.key_block + tsn::kKeySize),
                  Bytes(tsn::kKeySize, 0));
    }

    // As the application does: salt = the text length, room for 1.5 times
    // the text and at least 9,000 bytes.
    static Bytes encrypt(const Bytes &key, const Bytes &plain, int32_t salt = -1) {
        oi(key.data(), 1, salt >= 0 ? salt : static_cast<int32_t>(plain.size()));
        Bytes in = plain;
        Bytes out(std::max<std::size_t>(plain.size() * 3 / 2, 9000), kUntouched);
        const int32_t r = eb(in.data(), static_cast<uint32_t>(in.size()), out.data(),
                             static_cast<uint32_t>(out.size()));
        expectKeyErased();
        EXPECT_GE(r, 0);
        out.resize(static_cast<std::size_t>(std::max(r, 0)));
        return out;
    }

    // The destination is filled with kUntouched beforehand and kept whole, so
    // tests can look at what a failing call wrote.
    static int32_t decrypt(const Bytes &key, const Bytes &cipher, Bytes &out,
                           std::size_t capacity = 0) {
        oi(key.data(), 1, static_cast<int32_t>(cipher.size()));
        Bytes in = cipher;
        out.assign(capacity != 0 ? capacity : cipher.size() * 4 + 65536, kUntouched);
        const int32_t r = db(in.data(), static_cast<uint32_t>(in.size()), out.data(),
                             static_cast<uint32_t>(out.size()));
        expectKeyErased();
        return r;
    }

    static void expectRoundTrip(const Bytes &key, const Bytes &plain) {
        const Bytes cipher = encrypt(key, plain);
        Bytes out;
        const int32_t r = decrypt(key, cipher, out);
        ASSERT_EQ(r, static_cast<int32_t>(plain.size()));
        out.resize(plain.size());
        EXPECT_TRUE(out == plain);
    }

    // The size the key stream draws for the first block (independent of the
    // text, for any non-zero salt).
    static uint32_t firstBlockSize(const Bytes &key) {
        encrypt(key, Bytes{'x'});
        return tsn::g_cipher.block_size;
    }
};

// Where each block of a ciphertext lies. A text cut right after block k - 1
// plus one byte enciphers blocks 0..k-1 exactly as the whole text does (the
// digest behind block 0 aside) and ends with a one-byte block k, which shows
// where block k's header and body start, the size drawn for it and where its
// second length byte hides (the one header byte that differs from the whole
// text's, whose body is longer than 255 bytes).
struct BlockPlace {
    std::size_t header;
    std::size_t headerLength;
    std::size_t body;
    std::size_t bodyLength;
    std::size_t highLengthByte;  // 0 when not found
    std::size_t plainStart;
    std::size_t plainLength;
};

std::vector<BlockPlace> layoutOf(const Bytes &key, const Bytes &plain, const Bytes &cipher,
                                 int32_t salt) {
    std::vector<BlockPlace> places;
    Bytes out(std::max<std::size_t>(plain.size() * 3 / 2, 9000));
    Bytes in = plain;
    for (std::size_t start = 0; start < plain.size();) {
        oi(key.data(), 1, salt);
        const int32_t t = eb(in.data(), static_cast<uint32_t>(start + 1), out.data(),
                             static_cast<uint32_t>(out.size()));
        const std::size_t first = places.empty() ? 1 : 0;
        BlockPlace p{};
        p.headerLength = tsn::g_cipher.header_length;
        p.body = static_cast<std::size_t>(t) - 1 - first * tsn::kDigestSize;
        p.header = p.body - p.headerLength;
        p.plainStart = start;
        p.plainLength = std::min<std::size_t>(tsn::g_cipher.block_size, plain.size() - start);
        for (std::size_t i = p.header + 128; i < p.header + 256; ++i) {
            if (out[i] != cipher[i]) p.highLengthByte = i;
        }
        if (!places.empty()) {
            BlockPlace &prev = places.back();
            prev.bodyLength = p.header - prev.body - (places.size() == 1 ? tsn::kDigestSize : 0);
        }
        places.push_back(p);
        start += p.plainLength;
    }
    BlockPlace &last = places.back();
    last.bodyLength = cipher.size() - last.body - (places.size() == 1 ? tsn::kDigestSize : 0);
    return places;
}

std::string fence(const char *what, int n) {
    return "\n\n!!! " + std::string(what) + " OF BAD BLOCK #" + std::to_string(n) + " !!!\n\n";
}

std::size_t find(const Bytes &hay, const std::string &needle, std::size_t from = 0) {
    const auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(),
                                needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<std::size_t>(it - hay.begin());
}

// The shuffle's partners are reduced through floats; every draw at every
// position of the longest segment must give the integer remainder.
TEST(SwapPartner, IsTheRemainderForEveryDrawAndDivisor) {
    for (uint32_t d = 2; d <= tsn::kMaxSegmentLength + 1; ++d) {
        for (uint32_t draw = 0; draw < (1u << 16); ++draw) {
            if (tsn::swap_partner(draw, d) != draw % d) FAIL() << draw << " mod " << d;
        }
    }
}

TEST_F(Cipher, RoundTripsAroundTheBlockSizes) {
    const uint32_t size = firstBlockSize(kKeyA);
    ASSERT_GE(size, 6152u);
    ASSERT_LE(size, tsn::kMaxBlockBody);
    const struct {
        const char *name;
        Bytes (*make)(std::size_t);
    } kinds[] = {
        {"prose", [](std::size_t n) { return prose(n); }},
        {"random", [](std::size_t n) { return randomBytes(n); }},
        {"repetitive", repetitive},
    };
    for (const auto &kind : kinds) {
        for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{size - 1}, std::size_t{size},
                              std::size_t{size + 1}, std::size_t{30000}, std::size_t{40967}}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << n << " bytes");
            expectRoundTrip(kKeyA, kind.make(n));
        }
    }
}

TEST_F(Cipher, BlockCountsAndLengths) {
    // One byte: one block, uncompressed, header + 1 + digest.
    const Bytes one = encrypt(kKeyB, Bytes{'Q'});
    EXPECT_EQ(tsn::g_cipher.block_index, 0);
    EXPECT_EQ(tsn::g_cipher.compressed, 0);
    EXPECT_EQ(tsn::g_cipher.rotation, 0u);
    EXPECT_EQ(one.size(), tsn::g_cipher.header_length + 1 + tsn::kDigestSize);
    EXPECT_GE(one.size(), 273u);
    EXPECT_LE(one.size(), 400u);

    // Exactly the drawn size is one block; one byte more adds a one-byte block.
    const uint32_t size = firstBlockSize(kKeyB);
    const Bytes text = randomBytes(size + 1);
    const Bytes whole = encrypt(kKeyB, Bytes(text.begin(), text.end() - 1));
    EXPECT_EQ(tsn::g_cipher.block_index, 0);
    const Bytes more = encrypt(kKeyB, text);
    EXPECT_EQ(tsn::g_cipher.block_index, 1);
    EXPECT_EQ(more.size(), whole.size() + tsn::g_cipher.header_length + 1);

    // 30,000 bytes make three to five blocks; only the first carries the digest.
    for (const Bytes &key : {kKeyA, kKeyB, kKeyC, kKeyD}) {
        const Bytes plain = randomBytes(30000, 8);
        const Bytes cipher = encrypt(key, plain);
        const int blocks = tsn::g_cipher.block_index + 1;
        EXPECT_GE(blocks, 3);
        EXPECT_LE(blocks, 5);
        // Random bytes are stored as they are: each body is as long as its block.
        const auto places = layoutOf(key, plain, cipher, static_cast<int32_t>(plain.size()));
        ASSERT_EQ(places.size(), static_cast<std::size_t>(blocks));
        for (const auto &p : places) EXPECT_EQ(p.bodyLength, p.plainLength);
    }
}

TEST_F(Cipher, SameKeySaltAndTextGiveTheSameBytes) {
    const Bytes plain = prose(20000);
    const Bytes first = encrypt(kKeyC, plain);
    EXPECT_EQ(encrypt(kKeyC, plain), first);
    // Another salt changes only the filler: same length, other bytes, same text.
    const Bytes salted = encrypt(kKeyC, plain, 12345);
    EXPECT_EQ(salted.size(), first.size());
    EXPECT_NE(salted, first);
    Bytes out;
    ASSERT_EQ(decrypt(kKeyC, salted, out), static_cast<int32_t>(plain.size()));
}

TEST_F(Cipher, ADifferentKeyNeverDeciphers) {
    const Bytes keys[] = {kKeyA, kKeyB, kKeyC, kKeyD};
    const Bytes texts[] = {Bytes{'x'}, prose(5000), randomBytes(12000), repetitive(30000)};
    for (const Bytes &text : texts) {
        for (const Bytes &sender : keys) {
            const Bytes cipher = encrypt(sender, text);
            for (const Bytes &receiver : keys) {
                if (receiver == sender) continue;
                Bytes out;
                const int32_t r = decrypt(receiver, cipher, out);
                EXPECT_TRUE(r == tsn::kDbInputShort || r == tsn::kDbBadLength ||
                            r == tsn::kDbDigestMismatch ||
                            (r <= tsn::kDbBadBlockBase - 1 && r >= tsn::kDbBadBlockBase - 9))
                    << "result " << r << " for a text of " << text.size() << " bytes";
            }
        }
    }
}

TEST_F(Cipher, FlippedBodyBitsNeverPassUnnoticed) {
    const struct {
        const char *name;
        Bytes plain;
        int compressed;
    } cases[] = {
        {"compressed", prose(6000), 1},
        {"stored", randomBytes(6000), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes cipher = encrypt(kKeyA, c.plain);
        ASSERT_EQ(tsn::g_cipher.block_index, 0);
        ASSERT_EQ(tsn::g_cipher.compressed, c.compressed);
        const std::size_t body = tsn::g_cipher.header_length;
        const std::size_t length = tsn::g_cipher.block_length;
        for (std::size_t pos : {body, body + 1, body + length / 2, body + length - 1}) {
            for (int bit = 0; bit < 8; ++bit) {
                Bytes damaged = cipher;
                damaged[pos] ^= static_cast<uint8_t>(1 << bit);
                Bytes out;
                const int32_t r = decrypt(kKeyA, damaged, out);
                if (c.compressed == 0) {
                    EXPECT_EQ(r, tsn::kDbDigestMismatch) << "byte " << pos << " bit " << bit;
                    continue;
                }
                ASSERT_TRUE(r == tsn::kDbDigestMismatch || r == tsn::kDbBadBlockBase - 1)
                    << "result " << r << " at byte " << pos << " bit " << bit;
                if (r == tsn::kDbDigestMismatch) continue;
                EXPECT_EQ(find(out, fence("START", 1)), 0u);
                EXPECT_NE(find(out, fence("END", 1)), std::string::npos);
            }
        }
    }
}

// The two hidden length bytes: the filler around them is ignored, the high
// one lies in header bytes 128..255, the low one in 0..127, and a length of
// 0 or above the largest body is refused before anything is read for it.
TEST_F(Cipher, HiddenLengthBytes) {
    const Bytes plain{'!'};
    const Bytes cipher = encrypt(kKeyD, plain);
    const std::size_t headerLength = tsn::g_cipher.header_length;

    std::vector<std::size_t> highAt, lowAt;
    for (std::size_t pos = 0; pos < headerLength; ++pos) {
        // 0x40 in the high byte adds 16,384 to the length; 0x01 in the low
        // byte turns the length 1 into 0.
        Bytes damaged = cipher;
        damaged[pos] ^= pos < 128 ? 0x01 : 0x40;
        Bytes out;
        const int32_t r = decrypt(kKeyD, damaged, out);
        if (r == tsn::kDbBadLength) {
            (pos < 128 ? lowAt : highAt).push_back(pos);
        } else {
            EXPECT_EQ(r, 1) << "filler byte " << pos;
        }
    }
    ASSERT_EQ(highAt.size(), 1u);
    ASSERT_EQ(lowAt.size(), 1u);

    // Forge the length 10,234 (the largest accepted: the body is then missing)
    // and 10,235 (refused).
    const struct {
        uint32_t length;
        int32_t result;
    } forged[] = {{tsn::kMaxAcceptedBody, tsn::kDbInputShort},
                  {tsn::kMaxAcceptedBody + 1, tsn::kDbBadLength},
                  {0x7FFF, tsn::kDbBadLength}};
    for (const auto &f : forged) {
        Bytes damaged = cipher;
        damaged[lowAt[0]] ^= static_cast<uint8_t>(1 ^ (f.length & 0xFF));
        damaged[highAt[0]] ^= static_cast<uint8_t>(f.length >> 8);
        Bytes out;
        EXPECT_EQ(decrypt(kKeyD, damaged, out), f.result) << "length " << f.length;
        EXPECT_EQ(out[0], kUntouched);
    }
}

TEST_F(Cipher, BadBlocksAreFencedAndTheirNeighboursStillDeciphered) {
    // Stored blocks whose flag is flipped to "compressed" are fed to the
    // decompressor as they are; these bytes never form an end code, so each
    // such block is bad.
    const Bytes plain = evenLowBytes(120000);
    const Bytes cipher = encrypt(kKeyB, plain);
    const auto places = layoutOf(kKeyB, plain, cipher, static_cast<int32_t>(plain.size()));
    ASSERT_GE(places.size(), 11u);
    for (std::size_t k = 0; k < 9; ++k) ASSERT_NE(places[k].highLengthByte, 0u);

    auto withBadBlocks = [&](std::initializer_list<std::size_t> blocks) {
        Bytes damaged = cipher;
        for (std::size_t k : blocks) damaged[places[k].highLengthByte] ^= 0x80;
        return damaged;
    };

    {
        SCOPED_TRACE("two bad blocks");
        Bytes out;
        EXPECT_EQ(decrypt(kKeyB, withBadBlocks({2, 5}), out), tsn::kDbBadBlockBase - 2);
        // Blocks 0 and 1 come out whole, then the fenced remains of block 2.
        const std::size_t start1 = places[2].plainStart;
        EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(start1),
                               out.begin()));
        EXPECT_EQ(find(out, fence("START", 1)), start1);
        const std::size_t end1 = find(out, fence("END", 1), start1);
        ASSERT_NE(end1, std::string::npos);
        // Blocks 3 and 4 follow, then block 5 fenced, then the rest.
        const std::size_t after1 = end1 + fence("END", 1).size();
        const std::size_t middle = places[5].plainStart - places[3].plainStart;
        EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(after1),
                               out.begin() + static_cast<std::ptrdiff_t>(after1 + middle),
                               plain.begin() + static_cast<std::ptrdiff_t>(places[3].plainStart)));
        EXPECT_EQ(find(out, fence("START", 2)), after1 + middle);
        const std::size_t end2 = find(out, fence("END", 2), after1 + middle);
        ASSERT_NE(end2, std::string::npos);
        const std::size_t after2 = end2 + fence("END", 2).size();
        const std::size_t tail = plain.size() - places[6].plainStart;
        EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(after2),
                               out.begin() + static_cast<std::ptrdiff_t>(after2 + tail),
                               plain.begin() + static_cast<std::ptrdiff_t>(places[6].plainStart)));
        EXPECT_EQ(out[after2 + tail], kUntouched);
    }
    {
        SCOPED_TRACE("nine bad blocks stop the reading");
        Bytes out;
        EXPECT_EQ(decrypt(kKeyB, withBadBlocks({0, 1, 2, 3, 4, 5, 6, 7, 8}), out),
                  tsn::kDbBadBlockBase - 9);
        const std::size_t end9 = find(out, fence("END", 9));
        ASSERT_NE(end9, std::string::npos);
        // Blocks 9 and later are intact, yet nothing of them is written.
        EXPECT_EQ(out[end9 + fence("END", 9).size()], kUntouched);
        EXPECT_EQ(find(out, fence("START", 10)), std::string::npos);
    }
    {
        SCOPED_TRACE("fences are clipped silently");
        Bytes out;
        EXPECT_EQ(decrypt(kKeyB, withBadBlocks({0, 1, 2, 3, 4, 5, 6, 7, 8}), out, 20),
                  tsn::kDbBadBlockBase - 9);
        const std::string start = fence("START", 1);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), start.begin()));
    }
}

TEST_F(Cipher, ShortDestinationsAreClippedAndReported) {
    const Bytes plain = prose(3000);
    const Bytes cipher = encrypt(kKeyA, plain);
    const std::size_t header = tsn::g_cipher.header_length;
    const std::size_t body = tsn::g_cipher.block_length;
    const struct {
        std::size_t capacity;
        int32_t result;
    } cases[] = {
        {0, tsn::kEbHeaderShort},
        {header - 1, tsn::kEbHeaderShort},
        {header, tsn::kEbBodyShort},
        {header + body - 1, tsn::kEbBodyShort},
        {header + body, tsn::kEbDigestShort},
        {header + body + tsn::kDigestSize - 1, tsn::kEbDigestShort},
        {header + body + tsn::kDigestSize, static_cast<int32_t>(cipher.size())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        oi(kKeyA.data(), 1, static_cast<int32_t>(plain.size()));
        Bytes in = plain;
        Bytes out(c.capacity);  // exactly the capacity, so an overrun is caught
        EXPECT_EQ(eb(in.data(), static_cast<uint32_t>(in.size()), out.data(),
                     static_cast<uint32_t>(out.size())),
                  c.result);
        expectKeyErased();
        EXPECT_TRUE(std::equal(out.begin(), out.end(), cipher.begin()));
    }

    // db: one byte short of the text.
    Bytes out;
    EXPECT_EQ(decrypt(kKeyA, cipher, out, plain.size() - 1), tsn::kDbOutputShort);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin()));
    EXPECT_EQ(decrypt(kKeyA, cipher, out, plain.size()), static_cast<int32_t>(plain.size()));
}

TEST_F(Cipher, TruncatedAndEmptyInput) {
    const Bytes plain = prose(20000);
    const Bytes cipher = encrypt(kKeyC, plain);
    const auto places = layoutOf(kKeyC, plain, cipher, static_cast<int32_t>(plain.size()));
    ASSERT_GE(places.size(), 2u);
    const std::size_t digestAt = places[0].body + places[0].bodyLength;
    const struct {
        const char *where;
        std::size_t length;
        int32_t result;
    } cases[] = {
        {"inside the first header", 100, tsn::kDbInputShort},
        {"inside the first body", places[0].body + 1, tsn::kDbInputShort},
        {"right after the first body", digestAt, tsn::kDbInputShort},
        {"inside the digest", digestAt + 15, tsn::kDbInputShort},
        {"inside the second header", places[1].header + 5, tsn::kDbInputShort},
        {"inside the last body", cipher.size() - 1, tsn::kDbInputShort},
        {"nothing", 0, tsn::kDbDigestMismatch},
    };
    for (const auto &c : cases) {
        Bytes out;
        EXPECT_EQ(decrypt(kKeyC, Bytes(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(c.length)), out),
                  c.result)
            << c.where;
    }
    // Cut behind the digest: block 0 deciphers, but its digest covers the
    // whole text.
    Bytes out;
    EXPECT_EQ(decrypt(kKeyC, Bytes(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(digestAt + 16)), out),
              tsn::kDbDigestMismatch);

    // Enciphering nothing writes nothing.
    oi(kKeyC.data(), 1, 1);
    uint8_t source = 0;
    Bytes dest(10, kUntouched);
    EXPECT_EQ(eb(&source, 0, dest.data(), static_cast<uint32_t>(dest.size())), 0);
    expectKeyErased();
    EXPECT_EQ(dest, Bytes(10, kUntouched));
}

TEST_F(Cipher, NoWorkStorageIsAnErrorNotACrash) {
    dalb();
    oi(kKeyA.data(), 1, 5);
    Bytes in{'a', 'b', 'c', 'd', 'e'};
    Bytes out(9000, kUntouched);
    EXPECT_EQ(eb(in.data(), 5, out.data(), static_cast<uint32_t>(out.size())), tsn::kEbHeaderShort);
    expectKeyErased();
    oi(kKeyA.data(), 1, 5);
    EXPECT_EQ(db(in.data(), 5, out.data(), static_cast<uint32_t>(out.size())), tsn::kDbInputShort);
    expectKeyErased();
    EXPECT_EQ(out, Bytes(9000, kUntouched));
}

// What a call wrote into the work storage is erased when it returns, however
// it ends: the storage is all zeros again, as alb left it.
TEST_F(Cipher, EveryCallLeavesTheWorkStorageAsAlbMadeIt) {
    const auto firstWrittenArea = []() -> std::string {
        const tsn::EngineState &e = tsn::g_engine;
        const struct {
            const char *name;
            const void *area;
            std::size_t size;
        } areas[] = {
            {"block_buf", e.block_buf, tsn::kWorkBufferSize},
            {"scratch_buf", e.scratch_buf, tsn::kWorkBufferSize},
            {"mask_buf", e.mask_buf, tsn::kWorkBufferSize},
            {"slot_code", e.slot_code, tsn::kEncodeSlotCount * sizeof(int32_t)},
            {"slot_prefix", e.slot_prefix, tsn::kSlotCount * sizeof(uint32_t)},
            {"slot_suffix", e.slot_suffix, tsn::kSlotCount},
            {"decode_stack", e.decode_stack, tsn::kDecodeStackSize},
        };
        for (const auto &a : areas) {
            const auto *bytes = static_cast<const uint8_t *>(a.area);
            if (std::any_of(bytes, bytes + a.size, [](uint8_t b) { return b != 0; })) return a.name;
        }
        return "";
    };
    const Bytes text = prose(30000);
    const Bytes noise = randomBytes(30000);
    const Bytes textCipher = encrypt(kKeyA, text);
    EXPECT_EQ(firstWrittenArea(), "") << "eb of text";
    const Bytes noiseCipher = encrypt(kKeyB, noise);
    EXPECT_EQ(firstWrittenArea(), "") << "eb of random bytes";

    oi(kKeyA.data(), 1, static_cast<int32_t>(text.size()));
    Bytes in = text;
    Bytes tooSmall(500);
    EXPECT_EQ(eb(in.data(), static_cast<uint32_t>(in.size()), tooSmall.data(), static_cast<uint32_t>(tooSmall.size())),
              tsn::kEbBodyShort);
    EXPECT_EQ(firstWrittenArea(), "") << "eb into a short destination";

    Bytes out;
    EXPECT_EQ(decrypt(kKeyA, textCipher, out), static_cast<int32_t>(text.size()));
    EXPECT_EQ(firstWrittenArea(), "") << "db of text";
    EXPECT_EQ(decrypt(kKeyB, noiseCipher, out), static_cast<int32_t>(noise.size()));
    EXPECT_EQ(firstWrittenArea(), "") << "db of random bytes";
    EXPECT_LT(decrypt(kKeyC, textCipher, out), 0);
    EXPECT_EQ(firstWrittenArea(), "") << "db with another key";

    // Damage inside the compressed body of the first block: the decompressor
    // runs on garbage, and may fill its whole output before it fails.
    int badBlocks = 0;
    for (std::size_t pos = 400; pos < 6000; pos += 397) {
        Bytes damaged = textCipher;
        damaged[pos] ^= 0x10;
        const int32_t r = decrypt(kKeyA, damaged, out);
        EXPECT_LT(r, 0);
        badBlocks += r <= tsn::kDbBadBlockBase - 1 ? 1 : 0;
        EXPECT_EQ(firstWrittenArea(), "") << "db with byte " << pos << " damaged, result " << r;
    }
    EXPECT_GT(badBlocks, 0);
}

// The engine keeps its state between calls: encryptions and decryptions
// interleaved in any order, and a second round, give the same results.
TEST_F(Cipher, InterleavedCallsDoNotDisturbEachOther) {
    const Bytes texts[] = {prose(9000, 1), randomBytes(15000, 2), repetitive(25000)};
    const Bytes keys[] = {kKeyA, kKeyB, kKeyC};
    std::vector<Bytes> ciphers;
    for (int i = 0; i < 3; ++i) ciphers.push_back(encrypt(keys[i], texts[i]));
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            Bytes out;
            ASSERT_EQ(decrypt(keys[i], ciphers[i], out), static_cast<int32_t>(texts[i].size()));
            out.resize(texts[i].size());
            EXPECT_TRUE(out == texts[i]);
            const int j = (i + 1) % 3;
            EXPECT_EQ(encrypt(keys[j], texts[j]), ciphers[j]);
        }
    }
}

}  // namespace
