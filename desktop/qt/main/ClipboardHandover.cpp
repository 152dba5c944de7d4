#include "desktop/qt/main/ClipboardHandover.h"

#include "core/platform/posix/ClipboardHelper.h"
#include "core/platform/posix/ClipboardProtocol.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tessaline {

void HandClipboardOver() {
    QClipboard *systemClipboard = QGuiApplication::clipboard();
    if (!systemClipboard->ownsClipboard()) return;
    const QMimeData *data = systemClipboard->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) return;
    // A text marked for clipboard histories to leave out stays marked.
    const bool secret = data->hasFormat(QLatin1String(clipboard::kSecretHintFormat));
    // The program is ending: a helper that cannot take the text leaves it to
    // what the toolkit does at exit, which offers it to a clipboard manager
    // where one runs; there is nobody left to tell otherwise.
    clipboard::HoldWithHelper(data->text().toStdString(), secret);
}

}  // namespace tessaline
