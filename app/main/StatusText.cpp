/*
 * Builds status, warning and error texts from the program's text table, with counts in the user's
 * locale and CR LF line breaks. CutToLimit stands apart: given text whose record length exceeds a
 * limit, and the caret, it works out which UTF-16 units to remove.
 */
#include "StatusText.h"

#include "LineEnds.h"
#include "NoticeText.h"
#include "Outcome.h"
#include "ProgramText.h"
#include "SizeText.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

namespace tessaline {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The plural entries carry the digit 2 where the count goes.
QString CountText(int entry, qint64 n) {
    QString text = GetText(entry);
    // Every '2' in the entry is replaced, so an entry can hold no other 2. With n = 1500 and an
    // English locale, "2 Bytes" becomes "1,500 Bytes".
    return text.replace(QLatin1Char('2'), QLocale().toString(n));
}

}  // namespace

QString TextboxStatusText(qint64 n) {
    return n == 1 ? GetText(entries::kTextboxOneCharacter) : CountText(entries::kTextboxCharacters, n);
}

QString ClipboardStatusText(qint64 n) {
    if (n == 0)
        return GetText(entries::kClipboardEmpty);
    return n == 1 ? GetText(entries::kClipboardOneByte) : CountText(entries::kClipboardBytes, n);
}

QString ClipboardTooLongText(qint64 n, qint64 maxSize) {
    return GetText(entries::kClipboardTooLong) + QStringLiteral(": ") + FormatSizeText(n, false) +
           kLineEnd + kLineEnd + GetText(entries::kSizeLimit) + QLatin1Char(' ') +
           FormatSizeText(maxSize, false) + QLatin1Char('.');
}

QString FileNotSavedText(const QString &path, const FileWriteFailure &failure) {
    const QString name = QDir::toNativeSeparators(path);
    QString text = GetText(entries::kFileNotSaved).arg(name, failure.reason);
    if (failure.leftIncomplete)
        text += kLineEnd + GetText(entries::kFileLeftIncomplete).arg(name);
    return text;
}

QString ClipboardErrorText(bool outOfMemory, const QString &description) {
    // The out-of-memory flag wins over any description. An empty description falls back to the
    // generic unavailable text.
    if (outOfMemory)
        return GetText(entries::kClipboardNoMemory);
    return description.isEmpty() ? GetText(entries::kClipboardUnavailable) : description;
}

QString ConfirmUnmappableText(int count, const QString &characters) {
    return GetText(entries::kConfirmUnmappable)
        .arg(QLocale().toString(count), UnmappableCharactersText(characters, [](int n) { return GetText(n); }));
}

TextLimitCut CutToLimit(QStringView text, qsizetype caret, qsizetype maxSize) {
    const qsizetype excess = RecordLength(text) - maxSize;
    if (excess <= 0)
        return {};
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    // The character in front of the caret, or the first one when the caret
    // is at the start; a key stroke may bring a surrogate pair, and Return
    // a line break that the record holds as two characters.
    qsizetype start = 0;
    // With the caret at 0, the first character is taken. Otherwise start steps back one more unit
    // when the caret sits just after a surrogate pair or a CR LF, so the whole character is
    // judged.
    if (caret > 0) {
        start = caret - 1;
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
        else if (start > 0 && text[start] == u'\n' && text[start - 1] == u'\r')
            --start;
    }
    const RecordCharacter typed = RecordCharacterAt(text, start);
    // If removing that one character is enough (excess 1, length 1), only it goes. Otherwise, as
    // after a paste, the longest prefix that fits maxSize is kept and everything after it is
    // removed; the prefix ends at the first character that would overflow.
    if (excess <= typed.length)
        return {true, start, typed.units};
    qsizetype keep = 0;
    qsizetype length = 0;
    while (keep < text.size()) {
        const RecordCharacter next = RecordCharacterAt(text, keep);
        if (length + next.length > maxSize)
            break;
        length += next.length;
        keep += next.units;
    }
    return {true, keep, text.size() - keep};
}

}  // namespace tessaline
