// Web addresses opened from the windows.
#pragma once

#include <QString>

namespace tessaline {

// The project's web address, set when the application is built; empty when
// the build names none, and then the publisher's name is shown as plain text.
QString ProjectWebAddress();

// The part of path's last component after its last ".", lower-cased when
// lowerCase is set; empty when the last component has no ".".
QString FileExtension(const QString &path, bool lowerCase);

// The message box shown when no program could be started for an address.
QString WebLinkFailureText();
QString WebLinkFailureTitle();

}  // namespace tessaline
