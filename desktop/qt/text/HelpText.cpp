/*
 * Converts the core's help screen text to a QString.
 */
#include "desktop/qt/text/HelpText.h"

#include "desktop/qt/text/CoreStrings.h"

namespace tessaline {

QString HelpText() { return ToQString(HelpScreenText()); }

}  // namespace tessaline
