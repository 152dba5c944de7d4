/*
 * Each wrapper converts its argument into the core's view, calls the core rule of the same name
 * and converts the answer back. Answers that hold key material pass through TakeKey, which makes
 * the toolkit's copy and then erases the core's string before returning.
 */
#include "desktop/qt/keys/KeyRules.h"

#include "desktop/qt/text/CoreStrings.h"

namespace tessaline {

namespace {

// The core's copies of key material are erased before they go, as the core
// erases its own.
QString TakeKey(std::u16string &&core) {
    // The toolkit's copy is made before the erase, because once EraseKeyCopy has run the core
    // string no longer holds the key.
    QString out = ToQString(core);
    EraseKeyCopy(core);
    return out;
}

QByteArray TakeKey(std::string &&core) {
    QByteArray out = ToQByteArray(core);
    EraseKeyCopy(core);
    return out;
}

}  // namespace

QString ReducedKey(const QString &strKeyAsInput) { return TakeKey(ReducedKey(CoreView(strKeyAsInput))); }

QString ExtendedReducedKey(const QString &strKeyAsInput) {
    return TakeKey(ExtendedReducedKey(CoreView(strKeyAsInput)));
}

QByteArray EngineKey(const QString &strKeyAsInput) { return TakeKey(EngineKey(CoreView(strKeyAsInput))); }

bool KeyIsAdmissible(const QString &strKey, int minLength) { return KeyIsAdmissible(CoreView(strKey), minLength); }

QByteArray MD5Digest(const QString &text, int length) { return ToQByteArray(MD5Digest(CoreView(text), length)); }

int FoldKeyDigest(QByteArrayView digest) { return FoldKeyDigest(CoreView(digest)); }

// The core always fills a local digest; it is copied out only when the caller passed somewhere to
// put it, so nullptr is accepted.
int KeyChecksum(const QString &strReducedKey, QByteArray *strKeyDigest) {
    std::string digest;
    const int checksum = KeyChecksum(CoreView(strReducedKey), &digest);
    if (strKeyDigest != nullptr) *strKeyDigest = ToQByteArray(digest);
    return checksum;
}

QString KeyUnmappableCharacters(const QString &key) { return ToQString(KeyUnmappableCharacters(CoreView(key))); }

KeyRefusalResult KeyRefusal(const QString &key, KeyPurpose purpose) { return KeyRefusal(CoreView(key), purpose); }

void EraseKeyCopy(QByteArray &bytes) {
    // Checking first also keeps data() from making a fresh copy, since the non-const data() of a
    // shared array detaches it.
    if (bytes.isDetached())
        EraseKeyCopy(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void EraseKeyCopy(QString &text) {
    if (text.isDetached())
        EraseKeyCopy(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

QString NormaliseQuickKey(const QString &typed) { return ToQString(NormaliseQuickKey(CoreView(typed))); }

}  // namespace tessaline
