/*
 * Wraps each of the core's notice-text functions for the toolkit: the Qt text lookup is adapted
 * into the core's lookup, the core builds the text with the default number format, and the result
 * comes back as a QString.
 */
#include "NoticeText.h"

#include "CoreStrings.h"
#include "SizeText.h"

#include <QDir>

namespace tessaline {

namespace {

// The table's texts as the core reads them.
EntryLookup coreLookup(const TextLookup &entry) {
    // The lookup captures entry by reference, so it must not outlive entry; each wrapper below
    // uses it only within its own call.
    return [&entry](int n) { return entry(n).toStdU16String(); };
}

}  // namespace

QString NoticeText(const MessageNotice &notice, const TextLookup &entry, bool german) {
    return ToQString(NoticeText(notice, coreLookup(entry), german, DefaultNumberFormat()));
}

QStringList NoticeLines(const MessageNotice &notice, const TextLookup &entry, bool german) {
    QStringList lines;
    for (const std::u16string &line : NoticeLines(notice, coreLookup(entry), german, DefaultNumberFormat()))
        lines << ToQString(line);
    return lines;
}

QString NoticeTitle(const MessageNotice &notice, const TextLookup &entry) {
    return ToQString(NoticeTitle(notice, coreLookup(entry)));
}

QString UnmappableCharactersText(const QString &characters, const TextLookup &entry) {
    return ToQString(UnmappableCharactersText(CoreView(characters), coreLookup(entry), DefaultNumberFormat()));
}

QString TextBoxLimitText(qint64 maxSize) { return ToQString(TextBoxLimitText(maxSize, DefaultNumberFormat())); }

QString AttachRefusalText(const AttachOutcome &outcome, const TextLookup &entry) {
    AttachOutcome shown = outcome;
    // The refusal names the file with the platform's own separators. The change is made on a copy,
    // so the caller's outcome keeps its path.
    shown.path = QDir::toNativeSeparators(ToQString(outcome.path)).toStdU16String();
    return ToQString(AttachRefusalText(shown, coreLookup(entry), DefaultNumberFormat()));
}

QString AttachedTotalText(qint64 total, const TextLookup &entry) {
    return ToQString(AttachedTotalText(total, coreLookup(entry), DefaultNumberFormat()));
}

}  // namespace tessaline
