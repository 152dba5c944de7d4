#include "SafeFileName.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace tessaline {

namespace {

constexpr int kMaxNameLength = 200;  // well inside every file system's limit

bool isUnsafe(QChar c) {
    return c.unicode() < 32 || c.unicode() == 127 || (c.unicode() >= 0x80 && c.unicode() < 0xA0) ||
           c == u'/' || c == u'\\' || c == u':';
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
    return out;
}

QString UnusedPath(const QString &dir, const QString &baseName) {
    const QDir folder(dir);
    QString candidate = folder.filePath(baseName);
    if (!QFileInfo::exists(candidate)) return candidate;
    const qsizetype dot = baseName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? baseName.left(dot) : baseName;
    const QString ext = dot > 0 ? baseName.mid(dot) : QString();
    for (int i = 1;; ++i) {
        candidate = folder.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(i).arg(ext));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace tessaline
