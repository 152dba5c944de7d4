#include "Console.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <QFile>
#include <QStringDecoder>

#include "CliTexts.h"
#include "ProgramText.h"
#include "Windows1252.h"

namespace tessaline::cli {

namespace {

void printLine(const char *kind, const QString &text) {
    QByteArray line = QByteArray(kProgramName) + ": " + kind + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

bool isStandardStream(const QString &path) { return path.isEmpty() || path == u"-"; }

}  // namespace

void PrintError(const QString &text) { printLine("error: ", text); }
void PrintHint(const QString &text) { printLine("hint: ", text); }
void PrintWarning(const QString &text) { printLine("warning: ", text); }
void PrintNote(const QString &text) { printLine("", text); }
void PrintRemark(const QString &text) { printLine("note: ", text); }

QString Text(int entry, const QStringList &values) {
    const QString text = GetText(entry);
    switch (values.size()) {
    case 0: return text;
    case 1: return text.arg(values[0]);
    default: return text.arg(values[0], values[1]);
    }
}

std::optional<QByteArray> ReadInput(const QString &path, QString *error) {
    QFile file;
    const bool opened = isStandardStream(path) ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool WriteOutput(const QString &path, const QByteArray &bytes, FileWriteFailure *failure) {
    if (isStandardStream(path)) {
        const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        if (written != static_cast<size_t>(bytes.size()) || std::fflush(stdout) != 0) {
            *failure = {qt_error_string(errno), false};
            return false;
        }
        return true;
    }
    return WriteWholeFile(path, bytes, failure);
}

namespace {

// The text, and whether decoding it met no error (a UTF-16 text of odd length
// or with a lone surrogate is damaged; anything else decodes).
std::pair<QString, bool> decode(const QByteArray &bytes) {
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        return {text, !utf16.hasError()};
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Released first: inputs run to many megabytes, and two decodings of
        // one would double the memory the command needs.
        text = QString();
        return {FromWindows1252(bytes), true};
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return {text, true};
}

bool isTextCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u >= 32 || u == 8 || u == 9 || u == 10 || u == 12 || u == 13;
}

}  // namespace

QString DecodeText(const QByteArray &bytes) { return decode(bytes).first; }

bool IsPlainText(const QByteArray &bytes, QString *text) {
    auto [decoded, clean] = decode(bytes);
    if (!clean || !std::all_of(decoded.cbegin(), decoded.cend(), isTextCharacter)) return false;
    *text = std::move(decoded);
    return true;
}

QString DisplayName(const QString &path, bool output) {
    if (isStandardStream(path)) return GetText(output ? entries::kStandardOutput : entries::kStandardInput);
    return path;
}

}  // namespace tessaline::cli
