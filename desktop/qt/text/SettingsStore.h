// The per-user settings store: string values under a key path of the form
// "Software\<organisation>\<application>[\<group>...]", kept by the portable
// core (core/platform/Settings.h): on Windows in the registry key of that
// path under the current user; on Linux in the file
// <folder>/<organisation>/<application>.conf, where <folder> is the one
// QSettings uses for the user's settings ($XDG_CONFIG_HOME, by default
// ~/.config, or what QSettings::setPath made it).
//
// Neither operation raises an error or shows anything. Each returns a status
// string whose first character is the outcome: callers look at that character
// only, "0" meaning success.
//
//   "0 New key created.  <system text>"       write: the settings did not exist before
//   "0 Key already exists.  <system text>"    write: they did
//   "<code> Unable to create (or find) key.  <system text>"
//                                             write failed; code is the system
//                                             error number (never 0)
//   "0 OK"                                    read: value read
//   "0 OK probably"                           read: value read from a settings
//                                             file with lines that could not be
//                                             read (every readable line counts)
//   "1 Key not found or is empty."            read: empty or malformed key path,
//                                             no settings, or a settings file that
//                                             cannot be read
//   "2 Name not specified."                   read or write: empty value name
//   "3 Name not found."                       read: no value of that name
//   "4 <system text>"                         read: the value is empty, in a
//                                             damaged settings file
//
// <system text> is the platform's description of the outcome.
//
// A settings file with lines that could not be read is rewritten by a write
// with the lines that could, and only once a copy of it as it was is kept
// beside it (<file>.damaged, then <file>.damaged-2 and so on); a file that
// cannot be read at all is never written.
#pragma once

#include <QString>

namespace tessaline {

QString SaveSetting(const QString &keyPath, const QString &name, const QString &value);

// On success value receives the stored text; on any failure it is left as the
// caller set it.
QString ReadSetting(const QString &keyPath, const QString &name, QString &value);

// The folder the settings files lie in, for the core's own calls: the one
// QSettings uses for the user's settings; empty on Windows.
QString SettingsFolder();

}  // namespace tessaline
