/*
 * Converts the core's publisher web address to a QString.
 */
#include "desktop/qt/text/WebLink.h"

#include "desktop/qt/text/CoreStrings.h"

namespace tessaline {

QString ProjectWebAddress() { return ToQString(PublisherWebAddress()); }

}  // namespace tessaline
