// Any bytes as a file to load into the text box: the plain-text test and the
// reader agree with their in-memory forms, never crash, and give a text that
// a save and a second load keep as it is.
#include <cstddef>
#include <cstdint>

#include <QFile>
#include <QTemporaryDir>

#include "TextFile.h"

using namespace tessaline;

namespace {

bool everyCarriageReturnEndsALine(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.txt"));
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    {
        // A new file each time: rewriting one in place makes the file system
        // flush it to disk on every close.
        QFile::remove(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size()) return 0;
    }

    const int kind = ClassifyTextFile(path, kPlainTextTestBytes, 0, true);
    if ((kind == kTextFileUnreadable) != (size == 0)) __builtin_trap();
    if (size > 0 && kind != ClassifyTextBytes(bytes.first(qMin<qsizetype>(bytes.size(), kPlainTextTestBytes)), 0, true))
        __builtin_trap();
    if (kind < kTextFileUnreadable || kind > kTextFileCrLines) __builtin_trap();

    QString error;
    const QString text = ReadTextFile(path, &error);
    if (!error.isEmpty() || text != TextFromFileBytes(bytes)) __builtin_trap();
    if (!text.isValidUtf16() || !everyCarriageReturnEndsALine(text) || text.startsWith(u'\r')) __builtin_trap();

    if (text.startsWith(QChar(0xFEFF))) __builtin_trap();

    // Saved and loaded again: the same text, unless saving turned lone line
    // feeds into line ends; in any case a second round changes nothing more.
    const QByteArray saved = TextFileBytes(text);
    const QString again = TextFromFileBytes(saved);
    const bool plain = saved == text.toUtf8() + "\r\n";
    if (plain && again != text) __builtin_trap();
    if (TextFromFileBytes(TextFileBytes(again)) != again) __builtin_trap();
    return 0;
}
