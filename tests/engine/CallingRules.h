// What the exports do outside the calling sequences: eb and db without a
// loaded key, and NULL buffers with and without a length. One table of calls
// in one engine session, run through the exports by the host's black-box
// test and by the Windows runner under Wine (built by a cross compiler
// without the test framework). Engine is any struct with the nine exports as
// members named alb, dalb, oi, eb, db, cob, dcob, cci and mt, and alb done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tsn.h"

namespace calling_rules {

// One call, with the value it must return. The sentinel kPositive as the expected value stands for
// any byte count above 0.
struct Row {
    const char *what;
    std::function<int32_t()> call;
    int32_t expected;
};

// Each failed row as "what: got X, not Y"; empty when every row held.
template <typename Engine>
std::vector<std::string> Check(const Engine &e) {
    static const unsigned char kKey[] = "A key for the calling rules; sixty-four single-byte characters..";
    // The literal's 64 characters plus its terminating zero must equal TSN_KEY_SIZE + 1, so the
    // build fails if either one changes alone.
    static_assert(sizeof kKey == TSN_KEY_SIZE + 1);
    const std::string plainText = "Forty-two bytes of text, enciphered twice.";
    // n is 42, the length of the text above.
    const auto n = static_cast<uint32_t>(plainText.size());
    std::vector<unsigned char> plain(plainText.begin(), plainText.end());
    std::vector<unsigned char> cipher(9000);
    std::vector<unsigned char> out(1024);
    std::vector<unsigned char> lines(64);
    // cob writes its fill and trailer into its source, dcob compacts it.
    std::vector<unsigned char> work(16, 'A');
    // Set by the row "eb after oi". Later db rows use it as the ciphertext length and also as the
    // salt they load, so the rows must run in their listed order.
    int32_t enciphered = 0;

    // Each load stands for one oi that allows a single eb or db. The rows "a second eb" and "a
    // second db" show that the next call without a new oi returns TSN_NO_KEY.
    const auto load = [&](int32_t salt) { e.oi(kKey, 1, salt); };
    const auto encipher = [&] {
        return e.eb(plain.data(), n, cipher.data(), static_cast<uint32_t>(cipher.size()));
    };
    const auto decipher = [&] {
        return e.db(cipher.data(), static_cast<uint32_t>(enciphered), out.data(), static_cast<uint32_t>(out.size()));
    };
    // INT32_MAX serves only as a marker in the table. Check compares got > 0 for this row instead
    // of testing equality.
    const int32_t kPositive = INT32_MAX;  // any byte count above 0

    // Every row runs in the same engine session, so each row finds whatever key state the row
    // before it left.
    const std::vector<Row> rows = {
        {"eb before any oi", encipher, TSN_NO_KEY},
        {"db before any oi", decipher, TSN_NO_KEY},
        {"eb after oi",
         [&] {
             load(static_cast<int32_t>(n));
             enciphered = encipher();
             return enciphered;
         },
         kPositive},
        {"a second eb after one oi", encipher, TSN_NO_KEY},
        {"db after oi",
         [&] {
             // Deciphering loads the ciphertext's length as the salt, where enciphering loaded the
             // plaintext's length, 42.
             load(enciphered);
             return decipher();
         },
         static_cast<int32_t>(n)},
        {"a second db after one oi", decipher, TSN_NO_KEY},
        {"eb after an oi with a NULL key",
         [&] {
             load(static_cast<int32_t>(n));
             // A good oi followed by one with a NULL key leaves eb with no key.
             e.oi(nullptr, 1, static_cast<int32_t>(n));
             return encipher();
         },
         TSN_NO_KEY},
        {"eb from NULL with a length",
         [&] {
             load(static_cast<int32_t>(n));
             // The row after this one expects TSN_NO_KEY, so a call refused for a NULL source
             // still uses up the loaded key.
             return e.eb(nullptr, n, cipher.data(), static_cast<uint32_t>(cipher.size()));
         },
         TSN_NULL_POINTER},
        {"eb after an eb refused for NULL", encipher, TSN_NO_KEY},
        {"eb into NULL with a capacity",
         [&] {
             load(static_cast<int32_t>(n));
             return e.eb(plain.data(), n, nullptr, static_cast<uint32_t>(cipher.size()));
         },
         TSN_NULL_POINTER},
        {"eb from NULL of length 0",
         [&] {
             load(1);
             // A NULL source with length 0 is not refused for its pointer: eb returns 0.
             return e.eb(nullptr, 0, cipher.data(), static_cast<uint32_t>(cipher.size()));
         },
         0},
        {"eb into NULL of capacity 0",
         [&] {
             load(static_cast<int32_t>(n));
             // A NULL destination with capacity 0 is judged by its size, TSN_EB_HEADER_TOO_SMALL,
             // and not as a NULL pointer.
             return e.eb(plain.data(), n, nullptr, 0);
         },
         TSN_EB_HEADER_TOO_SMALL},
        {"db from NULL with a length",
         [&] {
             load(enciphered);
             return e.db(nullptr, static_cast<uint32_t>(enciphered), out.data(), static_cast<uint32_t>(out.size()));
         },
         TSN_NULL_POINTER},
        {"db into NULL with a capacity",
         [&] {
             load(enciphered);
             return e.db(cipher.data(), static_cast<uint32_t>(enciphered), nullptr, static_cast<uint32_t>(out.size()));
         },
         TSN_NULL_POINTER},
        {"db from NULL of length 0",
         [&] {
             load(1);
             // An empty db source gets past the pointer check and fails when its digest is
             // checked.
             return e.db(nullptr, 0, out.data(), static_cast<uint32_t>(out.size()));
         },
         TSN_DB_BAD_DIGEST},
        {"db into NULL of capacity 0",
         [&] {
             load(enciphered);
             return e.db(cipher.data(), static_cast<uint32_t>(enciphered), nullptr, 0);
         },
         TSN_DB_TOO_SMALL},
        {"cob from NULL with a length",
         [&] { return e.cob(nullptr, n, lines.data(), static_cast<uint32_t>(lines.size())); }, TSN_NULL_POINTER},
        {"cob into NULL with a capacity",
         [&] { return e.cob(work.data(), 3, nullptr, static_cast<uint32_t>(lines.size())); }, TSN_NULL_POINTER},
        {"cob from NULL of length 0 into NULL of capacity 0", [&] { return e.cob(nullptr, 0, nullptr, 0); }, 0},
        {"cob into NULL of capacity 0", [&] { return e.cob(work.data(), 3, nullptr, 0); }, TSN_COB_TOO_SMALL},
        {"dcob from NULL with a length",
         [&] { return e.dcob(nullptr, 8, out.data(), static_cast<uint32_t>(out.size())); }, TSN_NULL_POINTER},
        {"dcob into NULL, capacity 0 (trusted)",
         [&] { return e.dcob(work.data(), 8, nullptr, 0); }, TSN_NULL_POINTER},
        {"dcob into NULL with a capacity", [&] { return e.dcob(work.data(), 8, nullptr, 6); }, TSN_NULL_POINTER},
        {"dcob from NULL of length 0 into NULL", [&] { return e.dcob(nullptr, 0, nullptr, 0); }, TSN_DCOB_NOTHING},
        {"mt into NULL", [&] { return e.mt(1, nullptr); }, TSN_NULL_POINTER},
        {"eb after dalb and a new alb",
         [&] {
             load(static_cast<int32_t>(n));
             e.dalb();
             // If alb does not return TSN_STORAGE_READY, INT32_MIN matches no expected value, so
             // the row fails and reports that number.
             if (e.alb() != TSN_STORAGE_READY) return INT32_MIN;
             return encipher();
         },
         TSN_NO_KEY},
    };

    std::vector<std::string> failures;
    for (const Row &row : rows) {
        const int32_t got = row.call();
        // For example, "db after oi" holds only with exactly 42, while "eb after oi" holds with
        // any count above 0.
        const bool held = row.expected == kPositive ? got > 0 : got == row.expected;
        if (!held) {
            // A failure reads, for example, "db after oi: got 41, not 42", or "…, not a byte
            // count" for a kPositive row.
            failures.push_back(std::string(row.what) + ": got " + std::to_string(got) + ", not " +
                               (row.expected == kPositive ? std::string("a byte count") : std::to_string(row.expected)));
        }
    }
    return failures;
}

}  // namespace calling_rules
