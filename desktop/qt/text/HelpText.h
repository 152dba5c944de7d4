// The help window's text (core/text/HelpText.h) as the toolkit's string.
#pragma once

#include "core/text/HelpText.h"

#include <QString>

namespace tessaline {

QString HelpText();

}  // namespace tessaline
