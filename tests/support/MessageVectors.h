// Known-answer messages under tests/vectors/message/ (their format is in
// tests/vectors/README.md), read by the core tests and the command-line tests.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tessaline::vectors {

struct MessageVector {
    QString name;
    QString key;
    QString text;
    int unmappable = 0;
    QString decrypted;
    QByteArray message;
};

// "name: value" lines, '#' comments and blank lines; a line that starts with
// one space continues the value before it. Fails on anything else.
struct VectorFile {
    QHash<QByteArray, QByteArray> values;
    QString error;
};
VectorFile ParseVector(const QByteArray &contents);

// Text values: the bytes as they stand, with \\ \r \n \t and \xHH.
std::optional<QByteArray> Unescape(const QByteArray &value);

// One vector file; empty with error set when the file breaks the format.
std::optional<MessageVector> ReadVector(const QString &path, QString &error);

// Every vector file, in name order; a file that cannot be read fails the
// running test.
std::vector<MessageVector> ReadAllVectors();

}  // namespace tessaline::vectors
