#include "NoticeText.h"

#include "SizeText.h"

namespace tessaline {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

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
    }
    return text;
}

QString NoticeTitle(const MessageNotice &notice, const TextLookup &entry) {
    return notice.titleEntry == 0 ? QString() : entry(notice.titleEntry);
}

QString TextBoxLimitText(qint64 maxSize) {
    return QStringLiteral("The message cannot exceed ") + FormatByteCount(maxSize, false) + QLatin1Char('.');
}

QString TextBoxLimitTitle() { return QStringLiteral("Message too large"); }

}  // namespace tessaline
