// The text table is the portable core's; the application and its tests read
// it through the core's header, converting at their own edges.
#pragma once

#include "core/text/TextTable.h"
