/*
 * Adapts the core's text-file load and write to Qt strings. It also turns a failed load into a
 * message description: LoadMessage picks the text, the title entry and the over-size flag for each
 * load result, and callers show it themselves.
 */
#include "desktop/qt/main/TextFile.h"

#include "desktop/qt/text/CoreStrings.h"
#include "desktop/qt/text/ProgramText.h"
#include "desktop/qt/main/SizeText.h"

#include <QFile>

namespace tessaline {

namespace {

// CR LF, used between the parts of a message.
const QString kLineEnd = QStringLiteral("\r\n");

// A file name longer than this (with the space after it) pushes the
// not-plain-text message onto a line of its own.
constexpr qsizetype kNameOnOwnLineAfter = 60;

// On Windows the path is built from UTF-16. Elsewhere the name is first encoded with
// QFile::encodeName into the local 8-bit file-name encoding.
std::filesystem::path filePath(const QString &fileName) {
#ifdef Q_OS_WIN
    return std::filesystem::path(fileName.toStdU16String());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

}  // namespace

TextFileLoad LoadTextFile(const QString &fileName, qint64 maxSize) { return LoadTextFile(filePath(fileName), maxSize); }

bool WriteTextFile(const QString &text, const QString &fileName, FileWriteFailure *failure) {
    // The core builds the bytes of the file, and WriteWholeFile writes them, filling *failure when
    // the write fails.
    return WriteWholeFile(fileName, ToQByteArray(TextFileBytes(CoreView(text))), failure);
}

TextFileLoadMessage LoadMessage(const TextFileLoad &load, const QString &fileName) {
    switch (load.result) {
    case TextFileLoadResult::Loaded:
        // Loaded needs no message, so the message comes back with empty text.
        return {};
    case TextFileLoadResult::Empty:
        return {fileName + kLineEnd + GetText(entries::kFileEmpty), entries::kMessageTitle, false};
    // overSize is set, so the caller adds the maximum size and its own title. Here only the file's
    // actual size follows the name.
    case TextFileLoadResult::TooLarge:
        return {fileName + u' ' + GetText(entries::kFileTooLarge) + QStringLiteral(": ") +
                    FormatSizeText(load.size, false),
                0, true};
    case TextFileLoadResult::NotPlainText: {
        QString text = fileName + u' ';
        // The count includes the trailing space. A 60-character name gives 61 and pushes the
        // message onto its own line; a 59-character name gives 60 and keeps it on the same line.
        if (text.size() > kNameOnOwnLineAfter) text += kLineEnd;
        return {text + GetText(entries::kFileNotPlainText), 0, false};
    }
    case TextFileLoadResult::NothingReadable:
        return {GetText(entries::kFileNothingReadable), 0, false};
    case TextFileLoadResult::CannotOpen:
        return {GetText(entries::kFileCannotOpen), 0, false};
    case TextFileLoadResult::ReadError:
        return {GetText(entries::kFileReadError) + QStringLiteral(": ") + ToQString(load.error), 0, false};
    }
    // Reached only for a value outside the listed results; it gives an empty message.
    return {};
}

}  // namespace tessaline
