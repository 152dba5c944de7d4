/*
 * Turns a scenario file into command steps and named files. Lines before the first "-- NAME --"
 * header become steps whose arguments are split with quotes and escapes. Lines after each header
 * are gathered as that file's bytes. \N expands to the lineEnd the caller passes.
 */
#include "tests/cli/Scenario.h"

namespace {

QString unescape(QStringView s, const QString &lineEnd) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            if (c == u'n') out += u'\n';
            else if (c == u'r') out += u'\r';
            else if (c == u't') out += u'\t';
            else if (c == u'N') out += lineEnd;
            else out += c;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

QStringList SplitArguments(const QString &line, const QString &lineEnd) {
    QStringList args;
    QString current;
    bool inQuotes = false;
    // Set by an opening quote as well as by a character, so "" yields an empty argument while runs
    // of spaces yield none.
    bool have = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            // Takes the two characters after x as hex, so \x41 gives A; i += 3 and the loop's ++i
            // step past backslash, x and both digits.
            if (c == u'\\' && i + 3 < line.size() && line[i + 1] == u'x') {
                current += QChar(line.mid(i + 2, 2).toUShort(nullptr, 16));
                i += 3;
            } else if (c == u'\\' && i + 1 < line.size()) {
                current += unescape(line.mid(i, 2), lineEnd);
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
            have = true;
        } else if (c == u' ') {
            if (have) args << current;
            current.clear();
            have = false;
        } else {
            current += c;
            have = true;
        }
    }
    if (have) args << current;
    return args;
}

bool ParseScenario(const QString &name, const QByteArray &content, const QString &lineEnd, Scenario *scenario,
                   QString *error) {
    scenario->name = name;
    const QList<QByteArray> lines = content.split('\n');
    QString currentFile;
    QByteArray fileContent;
    bool inFiles = false;
    // A later header with the same name replaces the earlier content, since the map's insert
    // overwrites.
    auto flush = [&] {
        if (!currentFile.isEmpty()) scenario->files.insert(currentFile, fileContent);
        fileContent.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &raw = lines[i];
        // Six bytes are the two markers, so a header needs at least one character of name.
        if (raw.startsWith("-- ") && raw.endsWith(" --") && raw.size() > 6) {
            flush();
            currentFile = QString::fromUtf8(raw.mid(3, raw.size() - 6));
            inFiles = true;
            continue;
        }
        if (inFiles) {
            // The split removed the line end; the file's last line keeps none
            // only when the scenario file itself ends there.
            fileContent += raw;
            if (i + 1 < lines.size()) fileContent += '\n';
            continue;
        }
        // Trimming also drops the CR of a CR LF scenario line, which file content keeps.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        QStringList args = SplitArguments(line, lineEnd);
        ScenarioStep step;
        step.line = static_cast<int>(i + 1);
        // A trimmed, non-empty line starts with a character other than a space, so it always
        // yields at least one argument.
        step.command = args.takeFirst();
        step.args = args;
        scenario->steps << step;
    }
    flush();
    if (scenario->steps.isEmpty()) {
        *error = QStringLiteral("no commands");
        return false;
    }
    return true;
}
