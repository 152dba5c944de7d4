/*
 * Reduces a file name chosen by a message's sender to a bare base name and finds a path for it
 * that is not taken yet. SafeBaseName filters the name one UTF-16 unit at a time, then checks it
 * against the Windows device names. UnusedPath only probes for existence and adds numbered
 * suffixes.
 */
#include "SafeFileName.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tessaline {

namespace {

constexpr int kMaxNameLength = 200;  // well inside every file system's limit

bool isUnsafe(QChar c) {
    return c.unicode() < 32 || c.unicode() == 127 || (c.unicode() >= 0x80 && c.unicode() < 0xA0) ||
           c == u'/' || c == u'\\' || c == u':' || c == u'<' || c == u'>' || c == u'"' || c == u'|' ||
           c == u'?' || c == u'*';
}

// Windows opens the device, not a file, for these names, whatever follows the
// first dot; COM0 and LPT0 and the superscript digits count too.
bool isReservedOnWindows(const QString &name) {
    // indexOf gives -1 when there is no dot, and left(-1) keeps the whole name, so "con" and
    // "Con.txt.bak" both yield the stem CON.
    const QString stem = name.left(name.indexOf(u'.')).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL"), QStringLiteral("CONIN$"),
                                        QStringLiteral("CONOUT$")};
    if (devices.contains(stem)) return true;
    if (stem.size() != 4 || !(stem.startsWith(QStringLiteral("COM")) || stem.startsWith(QStringLiteral("LPT"))))
        return false;
    const QChar digit = stem.at(3);
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

}  // namespace

QString SafeBaseName(const QString &name) {
    // Cut at the last separator first, so "dir/../x" yields "x", not "..x".
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString base = name.mid(cut + 1);
    QString out;
    for (QChar c : base) {
        if (!isUnsafe(c)) out.append(c);
    }
    while (out.startsWith(u'.')) out.remove(0, 1);
    out = out.trimmed();
    if (out.size() > kMaxNameLength) out.truncate(kMaxNameLength);
    while (out.endsWith(u'.') || out.endsWith(u' ')) out.chop(1);
    if (isReservedOnWindows(out)) out.prepend(u'_');
    return out;
}

QString UnusedPath(const QString &dir, const QString &baseName) {
    const QDir folder(dir);
    QString candidate = folder.filePath(baseName);
    if (!QFileInfo::exists(candidate)) return candidate;
    const qsizetype dot = baseName.lastIndexOf(u'.');
    // dot > 0 keeps a leading dot out of the extension: "a.tar.gz" gives "a.tar-1.gz", and ".cfg"
    // gives ".cfg-1".
    const QString stem = dot > 0 ? baseName.left(dot) : baseName;
    const QString ext = dot > 0 ? baseName.mid(dot) : QString();
    for (int i = 1;; ++i) {
        candidate = folder.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(i).arg(ext));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace tessaline
