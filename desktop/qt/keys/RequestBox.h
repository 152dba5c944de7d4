// A window model's message box, shown through the windows' Dialogs.
#pragma once

#include "desktop/qt/text/CoreStrings.h"
#include "desktop/qt/main/Dialogs.h"
#include "core/main/DialogRequest.h"

namespace tessaline {

inline DialogAnswer ShowRequest(Dialogs &dialogs, QWidget *parent, const MessageBoxRequest &request) {
    return dialogs.messageBox(parent, ToQString(request.text), ToQString(request.title), request.icon,
                              request.buttons);
}

}  // namespace tessaline
