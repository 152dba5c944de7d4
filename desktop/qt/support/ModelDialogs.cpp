#include "desktop/qt/support/ModelDialogs.h"

#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/Dialogs.h"

#include <QWidget>

namespace tessaline {

// Over the window the asking widget is in now, which a panel learns only
// once it has been placed.
DialogAnswer ModelDialogs::show(const MessageBoxRequest &request) {
    return m_dialogs.messageBox(m_window->window(), ToQString(request.text), ToQString(request.title), request.icon,
                                request.buttons);
}

std::u16string ModelDialogs::chooseFile(const FileDialogRequest &request) {
    const QString title = ToQString(request.title);
    const QString folder = ToQString(request.folder);
    const QString path = request.kind == FileDialogKind::Open
                             ? m_dialogs.openFileName(m_window->window(), title, folder)
                             : m_dialogs.saveFileName(m_window->window(), title, folder, ToQString(request.suggestedName));
    return path.toStdU16String();
}

}  // namespace tessaline
