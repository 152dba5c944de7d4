// The per-user settings are kept by the portable core (core/platform/
// Settings.h): on Windows in the registry, on Linux in the file
// <folder>/<organisation>/<application>.conf. The windows keep them in the
// folder the toolkit uses for the user's settings ($XDG_CONFIG_HOME, by
// default ~/.config, or what QSettings::setPath made it), so that a test can
// point them at a folder of its own.
#pragma once

#include <QString>

namespace tessaline {

// The folder the settings files lie in, for the core's calls: the one
// QSettings uses for the user's settings; empty on Windows.
QString SettingsFolder();

}  // namespace tessaline
