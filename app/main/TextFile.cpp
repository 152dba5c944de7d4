#include "TextFile.h"

#include "LineEnds.h"
#include "ProgramText.h"
#include "SizeText.h"
#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tessaline {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

// A file name longer than this (with the space after it) pushes the
// not-plain-text message onto a line of its own.
constexpr qsizetype kNameOnOwnLineAfter = 60;

enum class Utf16Order { None, LittleEndian, BigEndian };

Utf16Order utf16Mark(QByteArrayView bytes) {
    if (bytes.size() < 2) return Utf16Order::None;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return Utf16Order::LittleEndian;
    if (b0 == 0xFE && b1 == 0xFF) return Utf16Order::BigEndian;
    return Utf16Order::None;
}

bool isGoodControl(char16_t c) { return c == 8 || c == 9 || c == 12; }

// Counts over the examined characters of the plain-text test.
struct Tally {
    qint64 examined = 0;
    qint64 bad = 0;
    bool lineFeed = false;
    bool carriageReturn = false;

    // skipped: a NUL or a byte-order mark while marks are skipped.
    void add(char16_t c, bool skipped) {
        if (c == u'\n' || c == u'\r') {
            (c == u'\n' ? lineFeed : carriageReturn) = true;
            ++examined;
            return;
        }
        if (skipped) return;
        ++examined;
        if (c < 32 && !isGoodControl(c)) ++bad;
    }

    int result(int thresholdPercent) const {
        // bad / examined as a percentage, compared exactly; nothing examined
        // counts as 0 %.
        const bool refused = examined == 0 ? thresholdPercent < 0 : bad * 100 > qint64(thresholdPercent) * examined;
        if (refused) return kTextFileNotPlain;
        if (lineFeed && !carriageReturn) return kTextFileLfLines;
        if (carriageReturn && !lineFeed) return kTextFileCrLines;
        return kTextFileMixedLines;
    }
};

// A lone surrogate cannot be written back as UTF-8; it becomes the
// replacement character, as in any other damaged text.
void replaceLoneSurrogates(QString &text) {
    if (text.isValidUtf16()) return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar(kReplacementCharacter);
        }
    }
}

// The characters of a file's bytes. *singleByte tells whether they were
// taken as Windows-1252, one character per byte.
QString decodeFileBytes(QByteArrayView bytes, bool *singleByte) {
    *singleByte = false;
    if (const Utf16Order order = utf16Mark(bytes); order != Utf16Order::None) {
        QStringDecoder decoder(order == Utf16Order::LittleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes.sliced(2));
        replaceLoneSurrogates(text);
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        *singleByte = true;
        return FromWindows1252(bytes);
    }
    if (text.startsWith(QChar(kByteOrderMark))) text.remove(0, 1);
    return text;
}

// Byte-order marks at the start of the first line that has text are not
// part of the text: U+FEFF in any encoding (all of them, so that saving and
// loading again cannot uncover another), and the two bytes of a UTF-16 mark
// that reached us as Windows-1252 characters.
void dropMark(QString &line, bool singleByte) {
    qsizetype marks = 0;
    while (marks < line.size() && line.at(marks) == QChar(kByteOrderMark)) ++marks;
    if (marks > 0) {
        line.remove(0, marks);
    } else if (singleByte && line.size() >= 2 &&
               ((line[0] == QChar(0xFF) && line[1] == QChar(0xFE)) ||
                (line[0] == QChar(0xFE) && line[1] == QChar(0xFF)))) {
        line.remove(0, 2);
    }
}

QString joinLines(const QString &decoded, bool singleByte) {
    QString result;
    QString line;
    auto takeLine = [&] {
        if (result.isEmpty()) {
            dropMark(line, singleByte);
            result = line;
        } else {
            result += kLineEnd;
            result += line;
        }
        line.clear();
    };
    // CR LF, a lone CR and a lone LF each end a line: a text file from a
    // system that ends lines with LF alone is the same text as its CR LF copy.
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        if (c == u'\r' && i + 1 < decoded.size() && decoded.at(i + 1) == u'\n') ++i;
        takeLine();
    }
    // Text after the last line end is a last line without one.
    if (!line.isEmpty()) takeLine();
    return result;
}


}  // namespace

bool FileExists(const QString &fileName) { return !fileName.isEmpty() && QFileInfo(fileName).isFile(); }

int ClassifyTextBytes(QByteArrayView bytes, int thresholdPercent, bool skipMarks) {
    Tally tally;
    const Utf16Order order = utf16Mark(bytes);
    if (order == Utf16Order::None) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool mark = i < 2 && (b == 0xFE || b == 0xFF);
            tally.add(b, skipMarks && (b == 0 || mark));
        }
        return tally.result(thresholdPercent);
    }
    // Judged by its characters: the bytes of a character such as U+4E01 hold
    // a control code without the text holding one. An odd last byte is half a
    // character and not examined.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[order == Utf16Order::LittleEndian ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[order == Utf16Order::LittleEndian ? i + 1 : i]);
        const auto c = static_cast<char16_t>(hi << 8 | lo);
        tally.add(c, skipMarks && (c == 0 || (i == 0 && c == kByteOrderMark)));
    }
    return tally.result(thresholdPercent);
}

int ClassifyTextFile(const QString &fileName, qint64 maxBytes, int thresholdPercent, bool skipMarks) {
    if (!FileExists(fileName)) return kTextFileMissing;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return kTextFileCannotOpen;
    if (file.size() == 0) return kTextFileUnreadable;
    const QByteArray block = file.read(maxBytes);
    if (block.isEmpty()) return kTextFileUnreadable;
    return ClassifyTextBytes(block, thresholdPercent, skipMarks);
}

QString TextFromFileBytes(QByteArrayView bytes) {
    bool singleByte = false;
    const QString decoded = decodeFileBytes(bytes, &singleByte);
    return joinLines(decoded, singleByte);
}

QString ReadTextFile(const QString &fileName, QString *error) {
    error->clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return {};
    }
    return TextFromFileBytes(bytes);
}

QByteArray TextFileBytes(const QString &text) {
    const QString content = RecordLineEnds(text) + kLineEnd;
#ifdef Q_OS_WIN
    return ToWindows1252(content);
#else
    return content.toUtf8();
#endif
}

bool WriteTextFile(const QString &text, const QString &fileName, FileWriteFailure *failure) {
    return WriteWholeFile(fileName, TextFileBytes(text), failure);
}

TextFileLoad LoadTextFile(const QString &fileName, qint64 maxSize) {
    TextFileLoad load;
    if (!FileExists(fileName)) {
        load.result = TextFileLoadResult::CannotOpen;
        return load;
    }
    load.size = QFileInfo(fileName).size();
    if (load.size == 0) {
        load.result = TextFileLoadResult::Empty;
        return load;
    }
    if (load.size > maxSize) {
        load.result = TextFileLoadResult::TooLarge;
        return load;
    }
    switch (const int kind = ClassifyTextFile(fileName, kPlainTextTestBytes, 0, true)) {
    case kTextFileNotPlain:
        load.result = TextFileLoadResult::NotPlainText;
        return load;
    case kTextFileUnreadable:
        load.result = TextFileLoadResult::NothingReadable;
        return load;
    default:
        if (kind < 0) {
            load.result = TextFileLoadResult::CannotOpen;
            return load;
        }
    }
    load.text = ReadTextFile(fileName, &load.error);
    load.result = load.error.isEmpty() ? TextFileLoadResult::Loaded : TextFileLoadResult::ReadError;
    return load;
}

TextFileLoadMessage LoadMessage(const TextFileLoad &load, const QString &fileName) {
    switch (load.result) {
    case TextFileLoadResult::Loaded:
        return {};
    case TextFileLoadResult::Empty:
        return {fileName + kLineEnd + GetText(entries::kFileEmpty), entries::kFileEmptyTitle, false};
    case TextFileLoadResult::TooLarge:
        return {fileName + u' ' + GetText(entries::kFileTooLarge) + QStringLiteral(": ") +
                    FormatSizeText(load.size, false),
                0, true};
    case TextFileLoadResult::NotPlainText: {
        QString text = fileName + u' ';
        if (text.size() > kNameOnOwnLineAfter) text += kLineEnd;
        return {text + GetText(entries::kFileNotPlainText), 0, false};
    }
    case TextFileLoadResult::NothingReadable:
        return {GetText(entries::kFileNothingReadable), 0, false};
    case TextFileLoadResult::CannotOpen:
        return {GetText(entries::kFileCannotOpen), 0, false};
    case TextFileLoadResult::ReadError:
        return {GetText(entries::kFileReadError) + QStringLiteral(": ") + load.error, 0, false};
    }
    return {};
}

}  // namespace tessaline
