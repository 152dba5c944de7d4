/*
 * Each function converts its Qt arguments with CoreView or a cast and calls the core function of
 * the same name. Where numbers are formatted it passes DefaultNumberFormat(). It then turns the
 * core's string result back into a QString with ToQString.
 */
#include "desktop/qt/main/StatusText.h"

#include "desktop/qt/text/CoreStrings.h"
#include "desktop/qt/main/SizeText.h"

#include <QDir>

namespace tessaline {

QString TextboxStatusText(qint64 n) {
    return ToQString(TextboxStatusText(n, DefaultNumberFormat()));
}

QString ClipboardStatusText(qint64 n) {
    return ToQString(ClipboardStatusText(n, DefaultNumberFormat()));
}

QString ClipboardTooLongText(qint64 n, qint64 maxSize) {
    return ToQString(ClipboardTooLongText(n, maxSize, DefaultNumberFormat()));
}

// The path gets the platform's native separators before it goes into the message; on Windows,
// "C:/a/b.txt" shows as "C:\a\b.txt".
QString FileNotSavedText(const QString &path, const FileWriteFailure &failure) {
    return ToQString(FileNotSavedText(CoreView(QDir::toNativeSeparators(path)), CoreView(failure.reason),
                                      failure.leftIncomplete));
}

QString ClipboardErrorText(bool outOfMemory, const QString &description) {
    return ToQString(ClipboardErrorText(outOfMemory, CoreView(description)));
}

QString ConfirmUnmappableText(int count, const QString &characters) {
    return ToQString(ConfirmUnmappableText(count, CoreView(characters), DefaultNumberFormat()));
}

TextLimitCut CutToLimit(QStringView text, qsizetype caret, qsizetype maxSize) {
    // The qsizetype caret and limit are cast to std::ptrdiff_t for the core. The TextLimitCut that
    // comes back is returned unchanged.
    return CutToLimit(CoreView(text), static_cast<std::ptrdiff_t>(caret), static_cast<std::ptrdiff_t>(maxSize));
}

}  // namespace tessaline
