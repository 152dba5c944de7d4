// The toolkit's tests compare what the core returns (UTF-16 and byte strings
// of the standard library) with the toolkit's strings they expect. The
// operators are found through the toolkit's types, which live in the global
// namespace, so EXPECT_EQ and QCOMPARE take either order; a failure prints
// the toolkit's string.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <ostream>
#include <string>

inline bool operator==(const std::u16string &core, const QString &toolkit) { return QStringView(core) == toolkit; }
inline bool operator==(const std::string &core, const QByteArray &toolkit) {
    return QByteArrayView(core.data(), static_cast<qsizetype>(core.size())) == toolkit;
}
