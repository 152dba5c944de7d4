/*
 * Reads a UTF-8 text table of tab-separated lines into one string plus an index of where each
 * entry's texts sit. load reads the file under size checks and passes the bytes to parse. parse
 * decodes the bytes, has parseLines check every line and record text offsets, sorts the entries by
 * number, and only then swaps them into the object, so any failure leaves the previous table in
 * force. A failure is a status below 1, with the offending line in m_errorLine; success returns
 * the entry count. text finds an entry by binary search and unescapes it on each call.
 */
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
    // Five characters at most keeps the sum far from int overflow; "00042" gives 42, while "4a"
    // and "" give 0.
    if (field.isEmpty() || field.size() > 5) return 0;
    int number = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9') return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    // The field "0" also gives 0, so 0 never names an entry.
    return number <= kMaxTextNumber ? number : 0;
}

// \n is a line break, \t a TAB and \\ a backslash; any other backslash is
// kept, so that a path or a stray backslash in a text needs no doubling.
// Calls found(position, character) for each escape of field, in order.
template <typename Found>
void forEachEscape(QStringView field, Found found) {
    qsizetype escape = field.indexOf(kEscape);
    // A backslash as the last character has no follower, so it ends the scan and is kept as
    // written.
    while (escape >= 0 && escape + 1 < field.size()) {
        const QChar next = field[escape + 1];
        if (next == u'n' || next == u't' || next == kEscape) {
            found(escape, next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : kEscape);
            // Skipping both characters makes the field \\n an escaped backslash followed by a
            // plain letter n.
            escape = field.indexOf(kEscape, escape + 2);
        } else {
            // An unknown pair advances by only one, so in \x\n the second backslash is still seen
            // as an escape.
            escape = field.indexOf(kEscape, escape + 1);
        }
    }
}

QString unescape(QStringView field) {
    QString text;
    text.reserve(field.size());
    qsizetype copied = 0;
    forEachEscape(field, [&](qsizetype at, QChar character) {
        text.append(field.sliced(copied, at - copied));
        text.append(character);
        // For the field a\tb the escape is at 1: "a" and a TAB are appended, copied becomes 3, and
        // "b" follows after the loop.
        copied = at + 2;
    });
    text.append(field.sliced(copied));
    return text;
}

qsizetype unescapedLength(QStringView field) {
    qsizetype length = field.size();
    // Each escape turns two characters into one.
    forEachEscape(field, [&](qsizetype, QChar) { --length; });
    return length;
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
        QString contents = decoder.decode(bytes);
        // Any malformed UTF-8 fails the whole load, not just the line it is on.
        if (decoder.hasError()) return kTableNotUtf8;
        std::vector<Entry> entries;
        const int status = parseLines(contents, entries);
        // A file holding only blank and comment lines yields 0 entries and is refused like an
        // error, keeping the old table.
        if (status < 1) return status;
        std::sort(entries.begin(), entries.end(),
                  [](const Entry &a, const Entry &b) { return a.number < b.number; });
        // The entries' offsets point into m_contents, so both must be swapped in together.
        m_contents.swap(contents);
        m_entries.swap(entries);
        return status;
    } catch (const std::bad_alloc &) {
        return kTableEntryAllocation;
    }
}

int TextTable::parseLines(QStringView contents, std::vector<Entry> &entries) {
    // One flag per possible number, indexed by the number itself, finds duplicates in a single
    // pass.
    std::vector<bool> seen(kMaxTextNumber + 1);
    int lineNumber = 0;
    // The <= also visits the text after the last newline; for "a\n" it visits an empty final line,
    // which is skipped as blank.
    for (qsizetype lineStart = 0; lineStart <= contents.size();) {
        qsizetype lineEnd = contents.indexOf(u'\n', lineStart);
        if (lineEnd < 0) lineEnd = contents.size();
        QStringView line = contents.sliced(lineStart, lineEnd - lineStart);
        // Offsets are kept relative to the whole contents, because text() slices m_contents, not
        // the line.
        const qsizetype offset = lineStart;
        lineStart = lineEnd + 1;
        ++lineNumber;
        // Lines ending in CR LF lose the CR before their fields are measured.
        if (line.endsWith(u'\r')) line.chop(1);
        if (isBlankOrComment(line)) continue;

        // Exactly three fields: the number and one text per language.
        const qsizetype first = line.indexOf(kFieldSeparator);
        const qsizetype second = first < 0 ? -1 : line.indexOf(kFieldSeparator, first + 1);
        // A text cannot hold a raw TAB; it has to be written as \t.
        const bool threeFields = second >= 0 && line.indexOf(kFieldSeparator, second + 1) < 0;
        const int number = threeFields ? parseNumber(line.first(first)) : 0;
        // A wrong field count and a bad number are both reported as a missing text.
        if (number == 0) return lineError(kTableMissingTextBase, lineNumber);
        Entry entry;
        entry.number = number;
        entry.start[0] = offset + first + 1;
        entry.length[0] = second - first - 1;
        entry.start[1] = offset + second + 1;
        // For "12\tYes\tJa" at offset 100: first is 2 and second is 6, so the English text starts
        // at 103 with length 3 and the German text at 107 with length 2.
        entry.length[1] = line.size() - second - 1;
        for (qsizetype length : entry.length) {
            if (length == 0) return lineError(kTableMissingTextBase, lineNumber);
        }
        // The error names the line of the second occurrence.
        if (seen[static_cast<std::size_t>(number)]) return lineError(kTableDuplicateBase, lineNumber);
        seen[static_cast<std::size_t>(number)] = true;
        for (int language = 0; language < kTableLanguageCount; ++language) {
            const QStringView text = contents.sliced(entry.start[language], entry.length[language]);
            // The limit applies to the length after unescaping, so escapes do not count twice.
            if (unescapedLength(text) > kTextBufferLength) return lineError(kTableTextTooLongBase, lineNumber);
        }
        entries.push_back(entry);
    }
    return static_cast<int>(entries.size());
}

int TextTable::lineError(int base, int line) {
    m_errorLine = line;
    // Duplicates subtract the full line number; other kinds cap it at kTableLinesPerRange, so
    // later lines share one code and only m_errorLine holds the exact line.
    if (base == kTableDuplicateBase) return base - line;
    return base - std::min(line, kTableLinesPerRange);
}

QString TextTable::text(int number, int language) const {
    // A column outside the table gives an empty text.
    if (language < 0 || language >= kTableLanguageCount) return {};
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
                                     [](const Entry &entry, int wanted) { return entry.number < wanted; });
    // An absent number gives an empty text rather than an error.
    if (it == m_entries.end() || it->number != number) return {};
    return unescape(QStringView(m_contents).sliced(it->start[language], it->length[language]));
}

}  // namespace tessaline
