// The command line's texts come from the one table of entry names, as the
// windows' do; its own messages are the entries from 500 on there.
#pragma once

#include "core/text/Entries.h"

namespace tessaline::cli {

namespace entries = tessaline::entries;

}  // namespace tessaline::cli
