// The person's own folders, where file dialogs start.
#pragma once

#include <string>

namespace tessaline {

// The home folder ($HOME, else the user database's; the profile folder on
// Windows); empty when the system cannot tell.
std::u16string HomeFolder();

// The person's documents folder: the desktop's documents folder where it
// names one that exists (XDG_DOCUMENTS_DIR of user-dirs.dirs, the known
// folder Documents on Windows), else a Documents folder in the home folder,
// else the home folder.
std::u16string DocumentsFolder();

}  // namespace tessaline
