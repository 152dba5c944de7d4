#include "TextTable.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <new>

namespace tessaline {

namespace {

constexpr QChar kFieldSeparator = u'\t';
constexpr QChar kEscape = u'\\';
constexpr QChar kCommentMark = u'#';

// 1 to kMaxTextNumber written in decimal digits only, or 0.
int parseNumber(QStringView field) {
    if (field.isEmpty() || field.size() > 5) return 0;
    int number = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9') return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number <= kMaxTextNumber ? number : 0;
}

// \n is a line break, \t a TAB and \\ a backslash; any other backslash is
// kept, so that a path or a stray backslash in a text needs no doubling.
// Every start of the program reads the whole table, so the runs between
// escapes are copied whole rather than character by character.
QString unescape(QStringView field) {
    qsizetype escape = field.indexOf(kEscape);
    if (escape < 0) return field.toString();
    QString text;
    text.reserve(field.size());
    qsizetype copied = 0;
    while (escape >= 0 && escape + 1 < field.size()) {
        const QChar next = field[escape + 1];
        if (next != u'n' && next != u't' && next != kEscape) {
            escape = field.indexOf(kEscape, escape + 1);
            continue;
        }
        text.append(field.sliced(copied, escape - copied));
        text.append(next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : kEscape);
        copied = escape + 2;
        escape = field.indexOf(kEscape, copied);
    }
    text.append(field.sliced(copied));
    return text;
}

bool isBlankOrComment(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.front() == kCommentMark;
}

}  // namespace

int TextTable::load(const QString &path) {
    m_errorLine = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return kTableCannotOpen;
    // Files under /proc and pipes report size 0, so emptiness is judged by
    // what could be read, and the size only guards against a huge file.
    if (file.size() > kMaxTableFileSize) return kTableTooLarge;
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        return kTableFileAllocation;
    }
    if (file.error() != QFileDevice::NoError) return kTableReadError;
    if (bytes.size() > kMaxTableFileSize) return kTableTooLarge;
    if (bytes.isEmpty()) return kTableEmptyFile;
    return parse(bytes);
}

int TextTable::parse(QByteArrayView bytes) {
    m_errorLine = 0;
    if (bytes.isEmpty()) return kTableEmptyFile;
    if (bytes.size() > kMaxTableFileSize) return kTableTooLarge;
    try {
        // Stateless, so that a sequence cut off at the end counts as an error.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString contents = decoder.decode(bytes);
        if (decoder.hasError()) return kTableNotUtf8;
        QHash<int, Entry> entries;
        const int status = parseLines(contents, entries);
        if (status < 1) return status;
        m_entries.swap(entries);
        return status;
    } catch (const std::bad_alloc &) {
        return kTableEntryAllocation;
    }
}

int TextTable::parseLines(const QString &contents, QHash<int, Entry> &entries) {
    int lineNumber = 0;
    for (QStringView line : QStringView(contents).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r')) line.chop(1);
        if (isBlankOrComment(line)) continue;

        const auto fields = line.split(kFieldSeparator);
        const int number = fields.size() == 1 + kTableLanguageCount ? parseNumber(fields[0]) : 0;
        if (number == 0) return lineError(kTableMissingTextBase, lineNumber);
        Entry entry;
        for (int language = 0; language < kTableLanguageCount; ++language) {
            entry[language] = unescape(fields[1 + language]);
            if (entry[language].isEmpty()) return lineError(kTableMissingTextBase, lineNumber);
        }
        if (entries.contains(number)) return lineError(kTableDuplicateBase, lineNumber);
        for (const QString &text : entry) {
            if (text.size() > kTextBufferLength) return lineError(kTableTextTooLongBase, lineNumber);
        }
        entries.insert(number, std::move(entry));
    }
    return static_cast<int>(entries.size());
}

int TextTable::lineError(int base, int line) {
    m_errorLine = line;
    if (base == kTableDuplicateBase) return base - line;
    return base - std::min(line, kTableLinesPerRange);
}

QString TextTable::text(int number, int language) const {
    if (language < 0 || language >= kTableLanguageCount) return {};
    const auto it = m_entries.constFind(number);
    return it == m_entries.constEnd() ? QString() : it.value()[language];
}

}  // namespace tessaline
