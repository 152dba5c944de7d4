/*
 * Wrappers, for Qt strings, around the core's caption functions that strip the marker.
 */
#include "desktop/qt/text/Caption.h"

#include "desktop/qt/text/CoreStrings.h"

namespace tessaline {

QString PlainCaption(const QString &caption) { return ToQString(PlainCaption(CoreView(caption))); }

// Fetches the core entry already stripped.
QString GetPlainText(int number) { return ToQString(GetPlainProgramText(number)); }

}  // namespace tessaline
