#include "KeyRules.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>
#include <cstring>

#include "Windows1252.h"

namespace tessaline {

namespace {

// Characters with codes up to this one (space and the control characters) do
// not count in a key.
constexpr int kHighestInsignificantCode = 32;

constexpr int kDigestPairs = kKeyDigestLength / 2;
constexpr qint32 kHighByteFactor = 65536;
constexpr int kChecksumModulus = kMaxKeyChecksum - kMinKeyChecksum + 1;  // 8999

constexpr char kSpace = ' ';

// The upper-case form of one character, when that is exactly one character
// Windows-1252 can hold; otherwise the character itself. Upper-casing the
// whole string at once would turn "ß" into "SS" and "µ" into a Greek capital
// that becomes "?" on the way to the engine, changing the key behind the
// user's back.
char32_t upperInCodePage(char32_t cp) {
    if (QChar::isSurrogate(cp)) return cp;
    const QString upper = QString::fromUcs4(&cp, 1).toUpper();
    const QList<char32_t> upperPoints = CodePoints(upper);
    if (upperPoints.size() == 1 && Windows1252Code(upperPoints.front()) >= 0) return upperPoints.front();
    return cp;
}

bool isSignificant(char32_t cp) {
    // A character the code page cannot hold has no code at all, so it is not
    // one of the insignificant low codes.
    const int code = Windows1252Code(cp);
    return code < 0 || code > kHighestInsignificantCode;
}

}  // namespace

QString ReducedKey(const QString &strKeyAsInput) {
    QString out;
    out.reserve(strKeyAsInput.size());
    for (char32_t cp : CodePoints(strKeyAsInput)) {
        if (isSignificant(cp)) out += QChar::fromUcs4(upperInCodePage(cp));
    }
    return out;
}

QString ExtendedReducedKey(const QString &strKeyAsInput) {
    QString reducedText = ReducedKey(strKeyAsInput);
    QList<char32_t> reduced = CodePoints(reducedText);
    EraseKeyCopy(reducedText);
    QString out;
    if (reduced.isEmpty()) return out;
    // Room for surrogate pairs too, so that the string is never moved (and
    // a copy of the key left behind) while it grows.
    out.reserve(2 * kEngineKeyLength);
    // Doubling until there are 64 and cutting there is the same as repeating
    // the reduced key end to end.
    for (int i = 0; i < kEngineKeyLength; ++i) out += QChar::fromUcs4(reduced[i % reduced.size()]);
    EraseKeyCopy(reduced.data(), static_cast<std::size_t>(reduced.size()) * sizeof(char32_t));
    return out;
}

QByteArray EngineKey(const QString &strKeyAsInput) {
    QString extended = ExtendedReducedKey(strKeyAsInput);
    QByteArray key = ToWindows1252(extended);
    EraseKeyCopy(extended);
    return key;
}

bool KeyIsAdmissible(const QString &strKey, int minLength) {
    return CodePoints(ReducedKey(strKey)).size() >= minLength;
}

QByteArray MD5Digest(const QString &text, int length) {
    const QByteArray bytes = ToWindows1252(text);
    const qsizetype taken = std::clamp<qsizetype>(length, 0, bytes.size());
    return QCryptographicHash::hash(QByteArrayView(bytes).first(taken), QCryptographicHash::Md5);
}

int FoldKeyDigest(QByteArrayView digest) {
    Q_ASSERT(digest.size() == kKeyDigestLength);
    // At most 8 * (255 * 65536 + 255) = 133,695,480: no overflow, never negative.
    qint32 sum = 0;
    for (qsizetype k = 0; k < kDigestPairs && 2 * k + 1 < digest.size(); ++k) {
        const auto high = static_cast<unsigned char>(digest[2 * k]);
        const auto low = static_cast<unsigned char>(digest[2 * k + 1]);
        sum += high * kHighByteFactor + low;
    }
    return sum % kChecksumModulus + kMinKeyChecksum;
}

int KeyChecksum(const QString &strReducedKey, QByteArray *strKeyDigest) {
    const int length = static_cast<int>(ToWindows1252(strReducedKey).size());
    const QByteArray digest = MD5Digest(strReducedKey, length);
    if (strKeyDigest != nullptr) *strKeyDigest = digest;
    return FoldKeyDigest(digest);
}

QString KeyUnmappableCharacters(const QString &key) {
    // Checked on the reduced form, which is what reaches the engine: every
    // character there is either as typed or an upper-case form the code page
    // holds, so what is reported is exactly what would become "?".
    return UnmappableCharacters(ReducedKey(key));
}

KeyRefusalResult KeyRefusal(const QString &key, KeyPurpose purpose) {
    KeyRefusalResult result;
    result.characters = KeyUnmappableCharacters(key);
    if (!result.characters.isEmpty()) {
        result.reason = KeyRefusalReason::Unmappable;
        return result;
    }
    const auto length = static_cast<int>(CodePoints(key).size());
    if (length > intMaxKeyLength) {
        result.reason = KeyRefusalReason::TooLong;
        result.length = length;
        return result;
    }
    const auto significant = static_cast<int>(CodePoints(ReducedKey(key)).size());
    if (purpose == KeyPurpose::Message && significant < intMinKeyLength) {
        result.reason = KeyRefusalReason::TooShort;
        result.length = significant;
    }
    return result;
}

void EraseKeyCopy(void *bytes, std::size_t size) {
#if defined(__GNUC__) || defined(__clang__)
    // A plain fill, which the empty statement after it keeps: it claims to
    // read the memory, so the optimiser cannot drop the fill as dead stores.
    if (size == 0) return;
    std::memset(bytes, 0, size);
    __asm__ __volatile__("" : : "r"(bytes) : "memory");
#else
    volatile auto *p = static_cast<volatile unsigned char *>(bytes);
    while (size-- > 0)
        *p++ = 0;
#endif
}

void EraseKeyCopy(QByteArray &bytes) {
    if (bytes.isDetached())
        EraseKeyCopy(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void EraseKeyCopy(QString &text) {
    if (text.isDetached())
        EraseKeyCopy(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

QString NormaliseQuickKey(const QString &typed) {
    QString out;
    out.reserve(typed.size());
    bool pendingSpace = false;
    for (QChar ch : typed) {
        if (ch == QLatin1Char(kSpace)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out.append(QLatin1Char(kSpace));
        pendingSpace = false;
        out.append(ch);
    }
    return out;
}

}  // namespace tessaline
