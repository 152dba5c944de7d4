// The key rules for the toolkit's strings: each function converts at the edge
// and calls the portable core's rule of the same name (core/keys/KeyRules.h,
// where the rules, constants and the refusal's reasons are described).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/keys/KeyRules.h"

namespace tessaline {

QString ReducedKey(const QString &strKeyAsInput);
QString ExtendedReducedKey(const QString &strKeyAsInput);
QByteArray EngineKey(const QString &strKeyAsInput);
bool KeyIsAdmissible(const QString &strKey, int minLength = intMinKeyLength);
QByteArray MD5Digest(const QString &text, int length);
int FoldKeyDigest(QByteArrayView digest);
int KeyChecksum(const QString &strReducedKey, QByteArray *strKeyDigest = nullptr);
QString KeyUnmappableCharacters(const QString &key);

// The core's result: characters is UTF-16, ToQString gives the toolkit's.
KeyRefusalResult KeyRefusal(const QString &key, KeyPurpose purpose);

// A string that shares its bytes with another is only emptied: the other
// copy is its owner's to erase.
void EraseKeyCopy(QByteArray &bytes);
void EraseKeyCopy(QString &text);

QString NormaliseQuickKey(const QString &typed);

}  // namespace tessaline
