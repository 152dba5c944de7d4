// The web address the publisher's name opens (core/text/WebLink.h), as the
// toolkit's string.
#pragma once

#include "core/text/WebLink.h"

#include <QString>

namespace tessaline {

QString ProjectWebAddress();

}  // namespace tessaline
