#include "HelpText.h"

#include "CoreStrings.h"

namespace tessaline {

QString HelpText() { return ToQString(HelpScreenText()); }

}  // namespace tessaline
