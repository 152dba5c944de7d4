#include "Console.h"

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QStringDecoder>

#include "CliTexts.h"
#include "FileOutput.h"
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

bool WriteOutput(const QString &path, const QByteArray &bytes, QString *error) {
    if (isStandardStream(path)) {
        const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        if (written != static_cast<size_t>(bytes.size()) || std::fflush(stdout) != 0) {
            *error = qt_error_string(errno);
            return false;
        }
        return true;
    }
    return WriteWholeFile(path, bytes, error);
}

QString DecodeText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Released first: inputs run to many megabytes, and two decodings of
        // one would double the memory the command needs.
        text = QString();
        return FromWindows1252(bytes);
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString DisplayName(const QString &path, bool output) {
    if (isStandardStream(path)) return GetText(output ? entries::kStandardOutput : entries::kStandardInput);
    return path;
}

}  // namespace tessaline::cli
