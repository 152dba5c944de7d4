/*
 * Rewrites text's line ends as a record carries them and measures it the same way: under CrLf each
 * CR LF pair, lone CR and lone LF becomes CR LF, and a surrogate pair counts as one character.
 */
#include "LineEnds.h"

namespace tessaline {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

}  // namespace

RecordCharacter RecordCharacterAt(QStringView text, qsizetype i, LineEnds ends) {
    const QChar c = text[i];
    const bool hasNext = i + 1 < text.size();
    if (c.isHighSurrogate() && hasNext && text[i + 1].isLowSurrogate())
        return {2, 1};
    // E.g. "a\rb" under CrLf: the lone CR spans 1 unit but counts 2, since RecordLineEnds writes
    // it as CR LF.
    if (ends == LineEnds::CrLf && (c == kCr || c == kLf))
        return {c == kCr && hasNext && text[i + 1] == kLf ? 2 : 1, 2};
    return {1, 1};
}

QString RecordLineEnds(const QString &text, LineEnds ends) {
    if (ends == LineEnds::AsGiven)
        return text;
    QString out;
    // Enough for the worst case, where every CR and LF stands alone and doubles.
    out.reserve(text.size() + text.count(kLf) + text.count(kCr));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != kCr && c != kLf) {
            out += c;
            continue;
        }
        if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf)
            ++i;
        out += QLatin1String("\r\n");
    }
    return out;
}

qsizetype RecordLength(QStringView text, LineEnds ends) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size();) {
        const RecordCharacter c = RecordCharacterAt(text, i, ends);
        length += c.length;
        i += c.units;
    }
    return length;
}

}  // namespace tessaline
