// tessaline-cli: the desktop application's encryption and decryption, for
// scripts, terminals and mail filters.

static const char kUsage[] = R"(Usage:
    tessaline-cli encrypt [--key-file FILE] [--strict] [--clipboard | -o OUTPUT] [INPUT]
    tessaline-cli decrypt [--key-file FILE] [--save-attachments DIR] [--no-tolerant] [-o OUTPUT]
                          [--clipboard | INPUT]
    tessaline-cli checksum [--key-file FILE]
    tessaline-cli sentences [-o OUTPUT] [SEED]

encrypt reads a text (UTF-8) from INPUT or standard input and writes the
message text to paste into an e-mail: lines of letters, digits, full stops
and exclamation marks with CR LF line ends, exactly what the desktop
application puts on the clipboard.

decrypt reads a whole mail from INPUT or standard input, finds the message
in it, deciphers and checks it, and writes the text (UTF-8). Files attached
to the message are listed on standard error. When the message is not found as
it was sent, decrypt also reads past what mail programs do to it (quote marks,
indentation, changed line breaks, invisible characters, transfer encodings)
and says so in a note; the text is still checked by its digest.

checksum prints the four-digit checksum of the key and whether it is
admissible. sentences prints three test sentences for SEED (default 1).

Options:
    --key-file FILE          Read the key from the first line of FILE (-:
                             standard input). Without it the key is asked
                             for on the terminal.
    -o OUTPUT                Write to OUTPUT (completely or not at all)
                             instead of standard output.
    --clipboard              encrypt: put the message on the clipboard;
                             decrypt: read the mail from the clipboard.
    --strict                 Fail instead of turning characters that
                             Windows-1252 cannot hold into "?".
    --save-attachments DIR   Save attached files into DIR under safe names.
    --no-tolerant            decrypt: take only a message that arrived as it
                             was sent, as the desktop application's search
                             alone would.
    --language en|de         Language of the messages (default: the language
                             chosen in the desktop application).
    --help, --version

A key has at most 64 characters, at least 16 of them significant (spaces do
not count, letter case does not matter). Exit status: 0 when the whole job
succeeded, 1 when it failed, 2 on wrong usage.

Examples:
    tessaline-cli encrypt --key-file ~/.tessaline-key letter.txt > message.txt
    tessaline-cli decrypt --key-file ~/.tessaline-key mail.eml
)";

#include <cstdio>

#include <QCoreApplication>

#include "CliOptions.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "Identity.h"
#include "ProgramText.h"

using namespace tessaline;
using namespace tessaline::cli;

namespace {

void chooseLanguage(const QString &requested) {
    if (requested == u"de") {
        SetCurrentLanguage(kLanguageGerman);
    } else if (requested == u"en") {
        SetCurrentLanguage(kLanguageEnglish);
    } else {
        SetCurrentLanguage(ReadLanguageSetting());
    }
}

int run(const Options &options) {
    switch (options.command) {
    case Command::Encrypt: return RunEncrypt(options);
    case Command::Decrypt: return RunDecrypt(options);
    case Command::Checksum: return RunChecksum(options);
    case Command::Sentences: return RunSentences(options);
    case Command::None: break;
    }
    return kExitUsage;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);

    const ProgramTextLoad table = LoadProgramText();
    if (!table.loaded()) {
        PrintError(table.failureMessage);
        return kExitFailure;
    }
    // The identity names the settings, where the saved language is.
    SetApplicationIdentity(FormIdentity());
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    UsageError usage;
    const auto options = ParseOptions(arguments, &usage);
    // The language is needed before a usage error can be told.
    chooseLanguage(options ? options->language : RequestedLanguage(arguments));
    if (!options) {
        PrintError(Text(usage.entry, usage.values));
        if (usage.entry != entries::kSeeHelp) PrintHint(GetText(entries::kSeeHelp));
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    if (options->version) {
        std::printf("%s %s\n", kProgramName, qPrintable(VersionText()));
        return kExitSuccess;
    }
    return run(*options);
}
