#include "WebLink.h"

#include "CoreStrings.h"

namespace tessaline {

QString ProjectWebAddress() { return ToQString(PublisherWebAddress()); }

}  // namespace tessaline
