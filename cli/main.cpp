// tessaline-cli: the desktop application's encryption and decryption, for
// scripts, terminals and mail filters.

#include <cstdio>
#include <optional>

#include <QCoreApplication>

#include "CliOptions.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "HelpText.h"
#include "Identity.h"
#include "ProgramText.h"
#include "SettingsStore.h"

using namespace tessaline;
using namespace tessaline::cli;

namespace {

// The value under which the application saves the language the user chose,
// and its two values.
constexpr char kLanguageValueName[] = "Language";
constexpr char kSavedGerman[] = "DE";
constexpr char kSavedEnglish[] = "EN";

// Without --language: the language the user saved in the application, else
// the one the locale names (by the POSIX order of the variables), else
// English.
int defaultLanguage() {
    QString saved;
    const QString status =
        ReadSetting(ApplicationIdentity().settingsKeyPath, QString::fromLatin1(kLanguageValueName), saved);
    if (status.startsWith(u'0') && saved == QLatin1String(kSavedGerman)) return kLanguageGerman;
    if (status.startsWith(u'0') && saved == QLatin1String(kSavedEnglish)) return kLanguageEnglish;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray locale = qgetenv(variable);
        if (!locale.isEmpty()) return locale.startsWith("de") ? kLanguageGerman : kLanguageEnglish;
    }
    return kLanguageEnglish;
}

void chooseLanguage(const QString &requested) {
    if (requested == u"de") {
        SetCurrentLanguage(kLanguageGerman);
    } else if (requested == u"en") {
        SetCurrentLanguage(kLanguageEnglish);
    } else {
        SetCurrentLanguage(defaultLanguage());
    }
}

void writeStdout(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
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

// The arguments as text. Elsewhere than on Windows they arrive as UTF-8
// bytes; Windows gives them in full only to the application object, which
// reads the wide command line.
QStringList programArguments(int argc, char **argv) {
    QStringList arguments;
#if defined(Q_OS_WIN)
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    arguments = QCoreApplication::arguments();
    arguments.removeFirst();
#else
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
#endif
    return arguments;
}

}  // namespace

int main(int argc, char **argv) {
    // An application object costs a short run about a tenth of a millisecond
    // more (locale data, an event dispatcher), and only the clipboard
    // helper's process handling needs one; Windows needs it for the arguments.
    std::optional<QCoreApplication> app;
#if defined(Q_OS_WIN)
    app.emplace(argc, argv);
#endif

    const ProgramTextLoad table = LoadProgramText();
    if (!table.loaded()) {
        PrintError(ToQString(table.failureMessage));
        return kExitFailure;
    }
    // The identity names the settings, where the saved language is.
    SetApplicationIdentity(FormIdentity());
    const QStringList arguments = programArguments(argc, argv);
    UsageError usage;
    const auto options = ParseOptions(arguments, &usage);
    // The language is needed before a usage error can be told.
    chooseLanguage(options ? options->language : RequestedLanguage(arguments));
    if (!options && usage.noCommand) {
        const QByteArray text = ShortUsage().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
        PrintHint(GetText(entries::kSeeHelp));
        return kExitUsage;
    }
    if (!options) {
        PrintError(Text(usage.entry, usage.values));
        if (!usage.suggestion.isEmpty()) {
            PrintHint(Text(entries::kDidYouMean, usage.suggestion));
        } else if (usage.entry != entries::kSeeHelp) {
            PrintHint(GetText(entries::kSeeHelp));
        }
        return kExitUsage;
    }
    if (options->help) {
        writeStdout(HelpText());
        return kExitSuccess;
    }
    if (options->version) {
        std::printf("%s %s\n", kProgramName, qPrintable(VersionText()));
        return kExitSuccess;
    }
    if (options->clipboard && !app) app.emplace(argc, argv);
    return run(*options);
}
