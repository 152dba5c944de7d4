#include "NoticeText.h"

#include "CoreStrings.h"
#include "SizeText.h"
#include "Windows1252.h"

#include <QDir>
#include <QLocale>

namespace tessaline {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Enough to find the culprits in a text; a Cyrillic or Chinese text would
// otherwise fill the box with every letter it uses.
constexpr qsizetype kNamedUnmappable = 5;

// The detail entry with its values filled in, in one pass (a file name that
// holds "%2" stays as it is); empty when the notice has none.
QString detailLine(const MessageNotice &notice, const TextLookup &entry) {
    if (notice.detailEntry == 0)
        return {};
    const QString text = entry(notice.detailEntry);
    const std::vector<std::u16string> &values = notice.detailValues;
    switch (values.size()) {
    case 0: return text;
    case 1: return text.arg(ToQString(values[0]));
    default: return text.arg(ToQString(values[0]), ToQString(values[1]));
    }
}

}  // namespace

QString NoticeText(const MessageNotice &notice, const TextLookup &entry, bool german) {
    if (notice.isEmpty())
        return {};
    const QString text = entry(notice.textEntry);
    switch (notice.form) {
    case NoticeForm::Plain:
        return text;
    case NoticeForm::WithCode:
        return text + QStringLiteral(" (") + QString::number(notice.number) + QLatin1Char(')');
    case NoticeForm::WithNumber:
        return text + QLatin1Char(' ') + QString::number(notice.number);
    case NoticeForm::Exclaimed:
        return text + QLatin1Char('!');
    case NoticeForm::OverSize:
        return text + kLineEnd + kLineEnd + entry(entries::kSizeLimit) + QLatin1Char(' ') +
               FormatSizeText(notice.number, german) + QLatin1Char('.');
    case NoticeForm::MessageSize:
        return text + QStringLiteral(" (") + FormatByteCount(notice.number, false) + QStringLiteral(") ") +
               entry(entries::kMessageSizeOnClipboard) + QStringLiteral("  ") +
               entry(entries::kMessageSizeHint);
    case NoticeForm::ClipboardWrite:
        return text + QStringLiteral(" (") + FormatByteCount(notice.number, false) + QStringLiteral(") ") +
               entry(entries::kClipboardWriteFailed) + kLineEnd + ToQString(notice.detail);
    case NoticeForm::Closing: {
        const QString detail = detailLine(notice, entry);
        return text + kLineEnd + kLineEnd + (detail.isEmpty() ? QString() : detail + kLineEnd + kLineEnd) +
               entry(entries::kApplicationWillClose);
    }
    }
    return text;
}

QStringList NoticeLines(const MessageNotice &notice, const TextLookup &entry, bool german) {
    if (notice.isEmpty())
        return {};
    if (notice.form != NoticeForm::Closing)
        return {NoticeText(notice, entry, german)};
    QStringList lines{entry(notice.textEntry)};
    if (const QString detail = detailLine(notice, entry); !detail.isEmpty())
        lines << detail;
    return lines;
}

QString NoticeTitle(const MessageNotice &notice, const TextLookup &entry) {
    return notice.titleEntry == 0 ? QString() : entry(notice.titleEntry);
}

QString UnmappableCharactersText(const QString &characters, const TextLookup &entry) {
    const QList<char32_t> distinct = CodePoints(characters);
    QStringList named;
    for (qsizetype i = 0; i < distinct.size() && i < kNamedUnmappable; ++i) {
        const char32_t c = distinct[i];
        // A control, format or spacing character would show as nothing, or
        // would break or reverse the line it stands in; its code names it.
        const bool visible = QChar::isPrint(c) && !QChar::isSpace(c);
        const QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
        named << entry(entries::kUnmappableCharacter).arg(visible ? QString::fromUcs4(&c, 1) : QString(), code);
    }
    QString text = named.join(QStringLiteral(", "));
    if (distinct.size() > kNamedUnmappable)
        text += QLatin1Char(' ') + entry(entries::kUnmappableMore).arg(QLocale().toString(distinct.size() - kNamedUnmappable));
    return text;
}

QString TextBoxLimitText(qint64 maxSize) {
    return QStringLiteral("The message cannot exceed ") + FormatByteCount(maxSize, false) + QLatin1Char('.');
}

QString TextBoxLimitTitle() { return QStringLiteral("Message too large"); }

QString AttachRefusalText(const AttachOutcome &outcome, const TextLookup &entry) {
    const QString file = QDir::toNativeSeparators(ToQString(outcome.path));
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
