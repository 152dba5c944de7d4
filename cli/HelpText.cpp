#include "HelpText.h"

#include <QStringList>

#include "CliTexts.h"
#include "OutgoingFiles.h"
#include "ProgramText.h"
#include "SizeText.h"

namespace tessaline::cli {

namespace {

constexpr int kOptionEntries[] = {
    entries::kHelpKeyFile,
    entries::kHelpOutput,
    entries::kHelpClipboard,
    entries::kHelpStrict,
    entries::kHelpKeepLineEnds,
    entries::kHelpAttach,
    entries::kHelpSaveAttachments,
    entries::kHelpNoTolerant,
    entries::kHelpLanguage,
    entries::kHelpHelp,
    entries::kHelpVersion,
};

// The table keeps texts free of leading spaces; the layout is made here.
QString indented(const QString &text, int spaces) {
    const QString pad(spaces, u' ');
    QString out;
    for (const QString &line : text.split(u'\n')) out += pad + line + u'\n';
    return out;
}

}  // namespace

QString ShortUsage() { return GetText(entries::kHelpUsage) + u'\n' + indented(GetText(entries::kHelpSynopsis), 4); }

QString HelpText() {
    QString out = ShortUsage();
    for (int entry : {entries::kHelpEncrypt, entries::kHelpDecrypt, entries::kHelpOtherCommands}) {
        out += u'\n' + GetText(entry) + u'\n';
    }
    out += u'\n' + GetText(entries::kHelpOptions) + u'\n';
    for (int entry : kOptionEntries) {
        // The first line names the option, the rest describe it.
        QString text = GetText(entry);
        // The limits come from the code that enforces them.
        if (entry == entries::kHelpAttach)
            text = text.arg(QString::number(kMaxAttachedFiles), FormatKilobytes(kMaxAttachedTotal));
        QStringList lines = text.split(u'\n');
        out += indented(lines.takeFirst(), 4);
        if (!lines.isEmpty()) out += indented(lines.join(u'\n'), 8);
    }
    out += u'\n' + GetText(entries::kHelpKeysAndStatus) + u'\n';
    out += u'\n' + GetText(entries::kHelpExamples) + u'\n' + indented(GetText(entries::kHelpExampleLines), 4);
    return out;
}

}  // namespace tessaline::cli
