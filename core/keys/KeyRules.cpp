#include "core/keys/KeyRules.h"

#include <algorithm>
#include <cstring>

#include "core/keys/Md5.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace {

// Characters with codes up to this one (space and the control characters) do
// not count in a key.
constexpr int kHighestInsignificantCode = 32;

constexpr std::size_t kDigestPairs = kKeyDigestLength / 2;
constexpr std::int32_t kHighByteFactor = 65536;
constexpr int kChecksumModulus = kMaxKeyChecksum - kMinKeyChecksum + 1;  // 8999

constexpr char16_t kSpace = u' ';

bool isSignificant(char32_t cp) {
    // A character the code page cannot hold has no code at all, so it is not
    // one of the insignificant low codes.
    const int code = Windows1252Code(cp);
    return code < 0 || code > kHighestInsignificantCode;
}

template <typename Visit>
void forEachSignificant(std::u16string_view key, Visit visit) {
    for (std::size_t i = 0, units = 0; i < key.size(); i += units) {
        const char32_t cp = CodePointAt(key, i, &units);
        if (isSignificant(cp)) visit(cp);
    }
}

}  // namespace

std::u16string ReducedKey(std::u16string_view strKeyAsInput) {
    std::u16string out;
    // Reserved whole, so that the key is never moved (and a copy left behind)
    // while it grows.
    out.reserve(strKeyAsInput.size());
    forEachSignificant(strKeyAsInput, [&](char32_t cp) { AppendCodePoint(out, UpperInCodePage(cp)); });
    return out;
}

std::size_t ReducedKeyLength(std::u16string_view key) {
    std::size_t n = 0;
    forEachSignificant(key, [&](char32_t) { ++n; });
    return n;
}

std::u16string ExtendedReducedKey(std::u16string_view strKeyAsInput) {
    std::u32string reduced;
    reduced.reserve(strKeyAsInput.size());
    forEachSignificant(strKeyAsInput, [&](char32_t cp) { reduced += UpperInCodePage(cp); });
    std::u16string out;
    if (reduced.empty()) return out;
    // Room for surrogate pairs too.
    out.reserve(2 * kEngineKeyLength);
    // Doubling until there are 64 and cutting there is the same as repeating
    // the reduced key end to end.
    for (std::size_t i = 0; i < std::size_t{kEngineKeyLength}; ++i) AppendCodePoint(out, reduced[i % reduced.size()]);
    EraseKeyCopy(reduced);
    return out;
}

std::string EngineKey(std::u16string_view strKeyAsInput) {
    std::u16string extended = ExtendedReducedKey(strKeyAsInput);
    std::string key = ToWindows1252(extended);
    EraseKeyCopy(extended);
    return key;
}

bool KeyIsAdmissible(std::u16string_view strKey, std::ptrdiff_t minLength) {
    return static_cast<std::ptrdiff_t>(ReducedKeyLength(strKey)) >= minLength;
}

std::string MD5Digest(std::u16string_view text, std::ptrdiff_t length) {
    std::string bytes = ToWindows1252(text);
    const auto taken = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(length, 0, static_cast<std::ptrdiff_t>(bytes.size())));
    const Md5Digest digest = Md5(std::string_view(bytes).substr(0, taken));
    EraseKeyCopy(bytes);
    return std::string(digest.begin(), digest.end());
}

int FoldKeyDigest(std::string_view digest) {
    // At most 8 * (255 * 65536 + 255) = 133,695,480: no overflow, never negative.
    std::int32_t sum = 0;
    for (std::size_t k = 0; k < kDigestPairs && 2 * k + 1 < digest.size(); ++k) {
        const auto high = static_cast<unsigned char>(digest[2 * k]);
        const auto low = static_cast<unsigned char>(digest[2 * k + 1]);
        sum += high * kHighByteFactor + low;
    }
    return sum % kChecksumModulus + kMinKeyChecksum;
}

int KeyChecksum(std::u16string_view strReducedKey, std::string *strKeyDigest) {
    // Every character is one byte in the code page, so the digest takes all.
    const std::string digest = MD5Digest(strReducedKey, static_cast<std::ptrdiff_t>(strReducedKey.size()));
    if (strKeyDigest != nullptr) *strKeyDigest = digest;
    return FoldKeyDigest(digest);
}

std::u16string KeyUnmappableCharacters(std::u16string_view key) {
    // Checked on the reduced form, which is what reaches the engine: every
    // character there is either as typed or an upper-case form the code page
    // holds, so what is reported is exactly what would become "?".
    std::u16string reduced = ReducedKey(key);
    std::u16string unmappable = UnmappableCharacters(reduced);
    EraseKeyCopy(reduced);
    return unmappable;
}

KeyRefusalResult KeyRefusal(std::u16string_view key, KeyPurpose purpose, KeyLengthLimits limits) {
    KeyRefusalResult result;
    result.characters = KeyUnmappableCharacters(key);
    if (!result.characters.empty()) {
        result.reason = KeyRefusalReason::Unmappable;
        return result;
    }
    std::ptrdiff_t length = 0;
    for (std::size_t i = 0, units = 0; i < key.size(); i += units, ++length) CodePointAt(key, i, &units);
    if (length > limits.max) {
        result.reason = KeyRefusalReason::TooLong;
        result.length = length;
        return result;
    }
    const auto significant = static_cast<std::ptrdiff_t>(ReducedKeyLength(key));
    if (purpose == KeyPurpose::Message && significant < limits.min) {
        result.reason = KeyRefusalReason::TooShort;
        result.length = significant;
    }
    return result;
}

void EraseKeyCopy(void *bytes, std::size_t size) {
    if (size == 0) return;
#if defined(__GNUC__) || defined(__clang__)
    // A plain fill, which the empty statement after it keeps: it claims to
    // read the memory, so the optimiser cannot drop the fill as dead stores.
    std::memset(bytes, 0, size);
    __asm__ __volatile__("" : : "r"(bytes) : "memory");
#else
    volatile auto *p = static_cast<volatile unsigned char *>(bytes);
    while (size-- > 0)
        *p++ = 0;
#endif
}

void EraseKeyCopy(std::string &bytes) {
    EraseKeyCopy(bytes.data(), bytes.size());
    bytes.clear();
}

void EraseKeyCopy(std::u16string &text) {
    EraseKeyCopy(text.data(), text.size() * sizeof(char16_t));
    text.clear();
}

void EraseKeyCopy(std::u32string &text) {
    EraseKeyCopy(text.data(), text.size() * sizeof(char32_t));
    text.clear();
}

std::u16string NormaliseQuickKey(std::u16string_view typed) {
    std::u16string out;
    out.reserve(typed.size());
    bool pendingSpace = false;
    for (const char16_t ch : typed) {
        if (ch == kSpace) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += kSpace;
        pendingSpace = false;
        out += ch;
    }
    return out;
}

}  // namespace tessaline
