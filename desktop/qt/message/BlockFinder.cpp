/*
 * Qt-string forms of the core's block search: each converts its argument with CoreView, calls the
 * core overload of the same name and copies the answer back. Only the trimming works on the
 * QString itself.
 */
#include "BlockFinder.h"

#include "CoreStrings.h"

namespace tessaline {

void TrimControlChars(QString &s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= u' ') ++begin;
    while (end > begin && s[end - 1].unicode() <= u' ') --end;
    // When nothing is trimmed the string, and any data it shares, is left untouched.
    if (begin == 0 && end == s.size()) return;
    // In place: a block can be most of a clipboard text of many megabytes.
    s.truncate(end);
    // Truncating first means the removal shifts only the characters that are kept.
    s.remove(0, begin);
}

QString NormaliseLineEnds(const QString &s) { return ToQString(NormaliseLineEnds(CoreView(s))); }

QString FindMessageBlock(const QString &strMessage) { return ToQString(FindMessageBlock(CoreView(strMessage))); }

QByteArray FindMessageBlockLatin1(QStringView text) { return ToQByteArray(FindMessageBlockLatin1(CoreView(text))); }

bool ContainsQuotedMessageBlock(QStringView text) { return ContainsQuotedMessageBlock(CoreView(text)); }

}  // namespace tessaline
