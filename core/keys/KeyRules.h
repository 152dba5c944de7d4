// Key rules: what makes a typed key admissible, the reduced and extended
// reduced forms derived from it, and the four-digit checksum users compare to
// check a key typed out of sight.
//
// Character codes are Windows-1252 codes: the engine receives the key as
// Windows-1252 bytes on every platform, so that keys typed on different systems
// give the same engine key. Keys are counted in characters (code points); a
// surrogate pair is one character, a lone surrogate one of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/include/tsn.h"

namespace tessaline {

// The key field accepts at most intMaxKeyLength characters as typed; a key is
// admissible when its reduced form has at least intMinKeyLength characters.
inline constexpr int intMinKeyLength = 16;
inline constexpr int intMaxKeyLength = 64;

// The engine always receives exactly this many key bytes.
inline constexpr int kEngineKeyLength = TSN_KEY_SIZE;

// MD5 digest size, and the range of the key checksum.
inline constexpr int kKeyDigestLength = 16;
inline constexpr int kMinKeyChecksum = 1001;
inline constexpr int kMaxKeyChecksum = 9999;

// The key without any character whose code is 32 or less (spaces, tabs, line
// breaks, control characters), each other character through UpperInCodePage.
// A character Windows-1252 cannot hold has no code of 32 or less and is kept
// as it is (see KeyUnmappableCharacters).
std::u16string ReducedKey(std::u16string_view strKeyAsInput);

// The number of characters of ReducedKey(key), without building it.
std::size_t ReducedKeyLength(std::u16string_view key);

// The reduced key written out repeatedly and cut after the 64th character.
// For a key whose reduced form is empty it returns the empty string; no caller
// asks for that, since only admissible keys reach the engine.
std::u16string ExtendedReducedKey(std::u16string_view strKeyAsInput);

// The extended reduced key as the 64 Windows-1252 bytes the engine receives
// (empty when the reduced form is empty).
std::string EngineKey(std::u16string_view strKeyAsInput);

// Whether the reduced key has at least minLength characters. There is no upper
// test: the upper limit applies to the key as typed, in the key field.
bool KeyIsAdmissible(std::u16string_view strKey, std::ptrdiff_t minLength = intMinKeyLength);

// The 16-byte MD5 digest of the first `length` bytes of the Windows-1252 form
// of text (length is clamped to the bytes there are; a negative one takes none).
std::string MD5Digest(std::u16string_view text, std::ptrdiff_t length);

// Folds a 16-byte digest into the checksum: the eight byte pairs, high byte
// first, are summed as 16-bit-shifted values, then (sum mod 8999) + 1001.
// All-zero bytes give 1001, all-255 bytes give 7337. A shorter digest folds
// the pairs it has.
int FoldKeyDigest(std::string_view digest);

// The checksum (1001 to 9999) of a reduced key. When strKeyDigest is given it
// receives the 16 digest bytes the checksum was folded from.
int KeyChecksum(std::u16string_view strReducedKey, std::string *strKeyDigest = nullptr);

// The characters of the key that Windows-1252 cannot hold (each once, in the
// order they occur), empty when the key is fine. Such a character would reach
// the engine key and the digest as "?", so that, say, every Cyrillic key of one
// length would be the same key: the key dialog and the command line refuse
// keys for which this is not empty. Characters that upper-casing turns into
// one Windows-1252 can hold (the dotless i becomes I) are not reported.
std::u16string KeyUnmappableCharacters(std::u16string_view key);

// What a key is wanted for: a key for a message must be admissible; the
// checksum of a key is shown also while it is still too short.
enum class KeyPurpose { Message, Checksum };

enum class KeyRefusalReason {
    None,         // the key can be used
    Unmappable,   // characters Windows-1252 cannot hold
    TooLong,      // more than intMaxKeyLength characters
    TooShort,     // fewer than intMinKeyLength significant characters
};

struct KeyRefusalResult {
    KeyRefusalReason reason = KeyRefusalReason::None;
    // Unmappable: the characters, each once, in order.
    std::u16string characters;
    // TooLong: the key's characters; TooShort: its significant characters.
    // Counted in characters (code points), as everywhere in the key rules.
    std::ptrdiff_t length = 0;

    bool refused() const { return reason != KeyRefusalReason::None; }
};

// The limits a key is measured against: the fewest significant characters a
// key for a message has, the most characters a key has as kept.
struct KeyLengthLimits {
    std::ptrdiff_t min = intMinKeyLength;
    std::ptrdiff_t max = intMaxKeyLength;
};

// The first reason why key cannot be used for purpose, checked in this order:
// characters Windows-1252 cannot hold, too long, too short (Message only).
// key is the key as it will be kept (see NormaliseQuickKey).
KeyRefusalResult KeyRefusal(std::u16string_view key, KeyPurpose purpose, KeyLengthLimits limits = {});

// Overwrites a copy of key material with zeros before its memory goes back,
// in a way the optimiser may not drop; the strings are left empty.
void EraseKeyCopy(void *bytes, std::size_t size);
void EraseKeyCopy(std::string &bytes);
void EraseKeyCopy(std::u16string &text);
void EraseKeyCopy(std::u32string &text);

// The key as it is kept as the current key once confirmed: spaces removed at
// both ends and every inner run of spaces reduced to one space. Only the space
// character counts here; tabs and letter case stay as typed.
std::u16string NormaliseQuickKey(std::u16string_view typed);

}  // namespace tessaline
