// The per-user settings store: string values under a key path of the form
// "Software\<organisation>\<application>[\<group>...]".
//
// On Windows the values live in the registry key of that path under
// HKEY_CURRENT_USER. Elsewhere they live in the INI file
// <folder>/<organisation>/<application>.conf that the Linux application has
// always written, groups as its sections ([General] for values of no group),
// so a person's saved language survives a change of the program.
//
// Neither operation raises an error or shows anything. Each returns a status
// whose first character is the outcome; callers look at that character only,
// "0" meaning success:
//
//   "0 New key created.  <system text>"       write: the key did not exist before
//   "0 Key already exists.  <system text>"    write: it did
//   "0 Key anomaly.  <system text>"           write (Windows): the registry
//                                             said neither
//   "<code> Unable to create (or find) key.  <system text>"
//                                             write failed; code is the system
//                                             error number (never 0)
//   "0 OK"                                    read: value read
//   "0 OK probably"                           read: value read from a settings
//                                             file with lines that could not be
//                                             read (every readable line counts)
//   "1 Key not found or is empty."            read: empty or malformed key path,
//                                             no such key, or a settings file
//                                             that cannot be read
//   "2 Name not specified."                   read or write: empty value name
//   "3 Name not found."                       read: no value of that name
//   "4 <system text>"                         read: the value is empty in a
//                                             damaged settings file, or the
//                                             registry could not give it
//
// <system text> is the system's description of the outcome (SystemErrorText),
// at most kSettingsSystemTextLength characters.
//
// A settings file with lines that could not be read is rewritten by a write
// with the lines that could, and only once a copy of it as it was is kept
// beside it (<file>.damaged, then <file>.damaged-2 and so on); a file that
// cannot be read at all is never written. A write replaces the file whole
// (see WriteWholeFile).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline {

inline constexpr std::size_t kSettingsSystemTextLength = 100;

// folder: where the settings files lie on a system without a registry; empty
// for the user's own (UserSettingsFolder). The Windows registry has no such
// place, and ignores it.
std::u16string SaveSetting(std::u16string_view keyPath, std::u16string_view name, std::u16string_view value,
                           std::u16string_view folder = {});

// On success value receives the stored text; on any failure it is left as the
// caller set it.
std::u16string ReadSetting(std::u16string_view keyPath, std::u16string_view name, std::u16string &value,
                           std::u16string_view folder = {});

// The user's configuration folder: $XDG_CONFIG_HOME when set, else
// $HOME/.config (the home folder of the user's account when HOME is unset).
// Empty on Windows, whose settings are in the registry.
std::u16string UserSettingsFolder();

}  // namespace tessaline
