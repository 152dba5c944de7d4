/*
 * Reads the known-answer vector files. ParseVector turns a file's lines into "name: value" pairs,
 * joining continuation lines onto the value before them. Unescape turns a text value's escapes
 * into bytes. ReadVector checks which names are present and how they fit together, then builds a
 * MessageVector. ReadAllVectors reads every *.vec file in the vectors' message directory in name
 * order. It reports each unreadable file as a test failure and still returns the ones that parsed.
 */
#include "tests/support/MessageVectors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace tessaline::vectors {

namespace {

// Only these names are accepted; any other name fails the whole file.
const QSet<QByteArray> kNames = {"key", "text", "unmappable", "decrypted", "message"};

}  // namespace


VectorFile ParseVector(const QByteArray &contents) {
    VectorFile file;
    // Points at the value a continuation line extends. A blank or comment line resets it, so a
    // continuation after one of them is refused.
    QByteArray *last = nullptr;
    const QList<QByteArray> lines = contents.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // Records the 1-based line number and the reason, and returns the file with the values
        // read so far.
        const auto fail = [&](const QString &why) {
            file.error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return file;
        };
        // Lines are split on LF alone, so a file with CR LF endings leaves a CR at the end of each
        // line and is refused here.
        if (line.endsWith('\r'))
            return fail(QStringLiteral("CR in a line end"));
        if (line.isEmpty() || line.startsWith('#')) {
            last = nullptr;
            continue;
        }
        if (line.startsWith(' ')) {
            if (!last)
                return fail(QStringLiteral("continuation without a value before it"));
            // Exactly one leading space is dropped: "a b" followed by " c" gives "a bc".
            last->append(line.mid(1));
            continue;
        }
        // The separator is colon plus space, so "key:k" has no separator and fails.
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return fail(QStringLiteral("expected \"name: value\""));
        const QByteArray name = line.left(colon);
        if (!kNames.contains(name))
            return fail(QStringLiteral("unknown name ") + QString::fromLatin1(name));
        if (file.values.contains(name))
            return fail(QString::fromLatin1(name) + QStringLiteral(" given twice"));
        // The value is everything after ": ", and last now points at it for any continuations.
        last = &(file.values[name] = line.mid(colon + 2));
    }
    return file;
}

// Text values: the bytes as they stand, with \\ \r \n \t and \xHH.
std::optional<QByteArray> Unescape(const QByteArray &value) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            bytes.append(value[i]);
            continue;
        }
        // A backslash as the last byte has nothing to escape, so the value is refused.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case '\\': bytes.append('\\'); break;
        case 'r': bytes.append('\r'); break;
        case 'n': bytes.append('\n'); break;
        case 't': bytes.append('\t'); break;
        case 'x': {
            bool ok = false;
            // Exactly two lowercase hex digits must follow: "\x2" and "\xAB" are both refused.
            const QByteArray hex = value.mid(i + 1, 2);
            const int byte = hex.toInt(&ok, 16);
            if (!ok || hex.size() != 2 || hex != hex.toLower())
                return std::nullopt;
            bytes.append(static_cast<char>(byte));
            // Skips the two digits; the loop's own increment then moves past the second.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return bytes;
}


std::optional<MessageVector> ReadVector(const QString &path, QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const VectorFile parsed = ParseVector(file.readAll());
    if (!parsed.error.isEmpty()) {
        error = parsed.error;
        return std::nullopt;
    }
    // key, text and message must appear; decrypted and unmappable may be left out.
    for (const char *required : {"key", "text", "message"}) {
        if (!parsed.values.contains(required)) {
            error = QStringLiteral("missing ") + QString::fromLatin1(required);
            return std::nullopt;
        }
    }
    // The array slots follow textNames, so values[2] stays empty when decrypted is absent.
    std::optional<QByteArray> values[4];
    const char *const textNames[] = {"key", "text", "decrypted", "message"};
    for (int i = 0; i < 4; ++i) {
        if (!parsed.values.contains(textNames[i]))
            continue;
        values[i] = Unescape(parsed.values.value(textNames[i]));
        if (!values[i]) {
            error = QStringLiteral("bad escape in ") + QString::fromLatin1(textNames[i]);
            return std::nullopt;
        }
    }
    MessageVector vector;
    vector.name = QFileInfo(path).fileName();
    vector.key = QString::fromUtf8(*values[0]);
    vector.text = QString::fromUtf8(*values[1]);
    // Without decrypted, the text is expected back unchanged.
    vector.decrypted = values[2] ? QString::fromUtf8(*values[2]) : vector.text;
    // The message is kept as bytes, not decoded as UTF-8.
    vector.message = *values[3];
    if (parsed.values.contains("unmappable")) {
        bool ok = false;
        vector.unmappable = parsed.values.value("unmappable").toInt(&ok);
        // A value that does not parse, or a count of zero or below, fails the file.
        if (!ok || vector.unmappable <= 0) {
            error = QStringLiteral("unmappable must be a count above 0");
            return std::nullopt;
        }
    }
    // decrypted may be given only when unmappable is given, and must be given then.
    if ((vector.unmappable > 0) != (values[2].has_value())) {
        error = QStringLiteral("give decrypted exactly when characters are unmappable");
        return std::nullopt;
    }
    return vector;
}

std::vector<MessageVector> ReadAllVectors() {
    std::vector<MessageVector> vectors;
    const QDir dir(QStringLiteral(TSN_VECTORS_DIR "/message"));
    const QStringList files = dir.entryList({QStringLiteral("*.vec")}, QDir::Files, QDir::Name);
    // An empty directory fails the test but still returns an empty list.
    EXPECT_FALSE(files.isEmpty()) << "no vectors in " << qPrintable(dir.path());
    for (const QString &file : files) {
        QString error;
        const std::optional<MessageVector> vector = ReadVector(dir.filePath(file), error);
        // A bad file fails the test with its name and reason, and is left out of the returned
        // list.
        EXPECT_TRUE(vector.has_value()) << qPrintable(file) << ": " << qPrintable(error);
        if (vector)
            vectors.push_back(*vector);
    }
    return vectors;
}

}  // namespace tessaline::vectors
