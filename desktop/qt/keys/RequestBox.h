// A window model's message box, shown through the windows' Dialogs.
#pragma once

#include "CoreStrings.h"
#include "Dialogs.h"
#include "core/main/DialogRequest.h"

namespace tessaline {

inline DialogAnswer ShowRequest(Dialogs &dialogs, QWidget *parent, const MessageBoxRequest &request) {
    return dialogs.messageBox(parent, ToQString(request.text), ToQString(request.title), request.icon,
                              request.buttons);
}

}  // namespace tessaline
