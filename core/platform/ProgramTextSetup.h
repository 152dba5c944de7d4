// Where the program's texts come from on this system: the text table beside
// the executable, and the language saved in the settings.
#pragma once

#include "core/text/ProgramText.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// Loads fileName from the executable's folder (ExecutableFolder), as
// LoadProgramTextFile loads a path.
ProgramTextLoad LoadProgramText(std::u16string_view fileName = kProgramTextFile);

// The language stored as value "Language" under the settings key keyPath
// ("Software\<publisher>\<product code>"): the table's language whose code
// the value is exactly ("DE", not "de" or "DE "), when the read succeeded;
// the first language in every other case, including an unreadable or damaged
// settings file or an empty key path. folder: where the settings files lie
// (Settings.h), empty for the user's own. Does not change the current
// language.
int ReadLanguageSetting(std::u16string_view keyPath, std::u16string_view folder = {});

// The language saved there, for a caller with a default of its own (the
// command line's is the locale's): nothing when no language of the table is
// saved.
std::optional<int> SavedLanguage(std::u16string_view keyPath, std::u16string_view folder = {});

// Stores the current language's code there and returns the settings store's
// status (first character "0" on success); a failure changes nothing else.
std::u16string SaveLanguageSetting(std::u16string_view keyPath, std::u16string_view folder = {});

}  // namespace tessaline
