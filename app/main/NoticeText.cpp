/*
 * Adapts the core's notice and attachment texts to Qt. Each wrapper gives the core a lookup that
 * turns the table's QString entries into UTF-16 strings, passes the default number format where
 * the core needs one, and converts the result back to QString. The attachment texts are assembled
 * here from table entries and kilobyte sizes.
 */
#include "NoticeText.h"

#include "CoreStrings.h"
#include "SizeText.h"

#include <QDir>

namespace tessaline {

namespace {

// The table's texts as the core reads them.
EntryLookup coreLookup(const TextLookup &entry) {
    // The lambda holds entry by reference, so the returned lookup may only be used while entry
    // lives. Each caller below passes it straight into one core call.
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
    const QString file = QDir::toNativeSeparators(ToQString(outcome.path));
    // The native form of the path is built before the switch, even for refusals that do not show
    // it. None, and any value the cases do not name, ends in an empty text.
    switch (outcome.refusal) {
    case AttachRefusal::None:
        break;
    case AttachRefusal::TooManyFiles:
        return entry(entries::kTooManyFiles).arg(kMaxAttachedFiles);
    case AttachRefusal::NotAFile:
        return entry(entries::kAttachNotAFile).arg(file);
    case AttachRefusal::Unreadable:
        return entry(entries::kAttachUnreadable).arg(file, ToQString(outcome.reason));
    case AttachRefusal::NameTaken:
        return entry(entries::kAttachNameTaken).arg(ToQString(outcome.name));
    case AttachRefusal::OverLimit:
        return entry(entries::kAttachOverLimit)
            .arg(file, FormatKilobytes(outcome.total), FormatKilobytes(kMaxAttachedTotal));
    }
    return {};
}

QString AttachedTotalText(qint64 total, const TextLookup &entry) {
    return entry(entries::kAttachedTotal)
        .arg(FormatKilobytes(total), FormatKilobytes(kMaxAttachedTotal), QString::number(kMaxAttachedFiles));
}

}  // namespace tessaline
