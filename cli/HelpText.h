// What --help shows, and the short usage for a command line without a
// command; both from the text table, in the current language.
#pragma once

#include <QString>

namespace tessaline::cli {

QString HelpText();
QString ShortUsage();

}  // namespace tessaline::cli
