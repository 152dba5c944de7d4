// tessaline-cli: the desktop application's encryption and decryption, for
// scripts, terminals and mail filters.

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/HelpText.h"
#include "cli/System.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/platform/Settings.h"
#include "core/text/Identity.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

using namespace tessaline;
using namespace tessaline::cli;

namespace {

// Without --language: the language the user saved in the application, else
// the one the locale names, else the first. A saved "EN" counts as a choice;
// no saved value leaves it to the locale.
int defaultLanguage() {
    return SavedLanguage(CurrentProgramIdentity().settingsKeyPath)
        .value_or(LanguageOfCode(LocaleLanguage(), true).value_or(kLanguageEnglish));
}

// A language the table lacks is a usage error, told in the default language.
void chooseLanguage(std::u16string_view requested) {
    SetCurrentLanguage(LanguageOfCode(requested, true).value_or(defaultLanguage()));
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
    PrepareStandardStreams();
    const ProgramTextLoad table = LoadProgramText();
    if (!table.loaded()) {
        // What is wrong, then the file and what to do, each on a line.
        bool first = true;
        for (std::size_t start = 0; start <= table.failureMessage.size();) {
            const std::size_t end = std::min(table.failureMessage.find(u'\n', start), table.failureMessage.size());
            const std::u16string_view line = std::u16string_view(table.failureMessage).substr(start, end - start);
            if (first) PrintError(line);
            else if (!line.empty()) PrintNote(line);
            first = false;
            start = end + 1;
        }
        return kExitFailure;
    }
    // The identity names the settings, where the saved language is.
    SetProgramIdentity(FormProgramIdentity());
    const std::vector<std::u16string> arguments = ProgramArguments(argc, argv);
    UsageError usage;
    const auto options = ParseOptions(arguments, &usage);
    // The language is needed before a usage error can be told.
    chooseLanguage(options ? options->language : RequestedLanguage(arguments));
    if (!options && usage.noCommand) {
        WriteStandardError(ToUtf8(ShortUsage()));
        PrintHint(GetText(entries::kSeeHelp));
        return kExitUsage;
    }
    if (!options) {
        std::vector<std::u16string_view> values(usage.values.begin(), usage.values.end());
        values.resize(2);
        PrintError(Text(usage.entry, {values[0], values[1]}));
        if (!usage.suggestion.empty()) {
            PrintHint(Text(entries::kDidYouMean, {usage.suggestion}));
        } else if (usage.entry != entries::kSeeHelp) {
            PrintHint(GetText(entries::kSeeHelp));
        }
        return kExitUsage;
    }
    if (options->help) {
        std::u16string reason;
        return WriteStandardOutput(ToUtf8(HelpText()), &reason) ? kExitSuccess : kExitFailure;
    }
    if (options->version) {
        std::u16string reason;
        const std::string line = std::string(kProgramName) + ' ' + ToUtf8(ProgramVersionText()) + '\n';
        return WriteStandardOutput(line, &reason) ? kExitSuccess : kExitFailure;
    }
    return run(*options);
}
