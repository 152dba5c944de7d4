#include "NoticeText.h"

#include "SizeText.h"

namespace tessaline {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The detail entry with its values filled in, in one pass (a file name that
// holds "%2" stays as it is); empty when the notice has none.
QString detailLine(const MessageNotice &notice, const TextLookup &entry) {
    if (notice.detailEntry == 0)
        return {};
    const QString text = entry(notice.detailEntry);
    const QStringList &values = notice.detailValues;
    switch (values.size()) {
    case 0: return text;
    case 1: return text.arg(values[0]);
    default: return text.arg(values[0], values[1]);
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
               entry(entries::kClipboardWriteFailed) + kLineEnd + notice.detail;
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

QString TextBoxLimitText(qint64 maxSize) {
    return QStringLiteral("The message cannot exceed ") + FormatByteCount(maxSize, false) + QLatin1Char('.');
}

QString TextBoxLimitTitle() { return QStringLiteral("Message too large"); }

}  // namespace tessaline
