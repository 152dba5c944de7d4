// tessaline-clipboard: the system clipboard for tessaline-cli, which starts it
// only for --clipboard, and the keeper of the desktop application's text on
// the clipboard after it has quit. It is not meant to be run by hand.

#include <cstdio>
#include <cstring>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include "core/platform/posix/ClipboardProtocol.h"

using namespace tessaline::clipboard;

namespace {

bool hasDisplayPlatform() {
    return QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

void writeStdout(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
    const bool read = argc == 2 && std::strcmp(argv[1], kReadSwitch) == 0;
    const bool secret = argc == 2 && std::strcmp(argv[1], kHoldSecretSwitch) == 0;
    const bool hold = secret || (argc == 2 && std::strcmp(argv[1], kHoldSwitch) == 0);
    if (!read && !hold) {
        std::fprintf(stderr, "%s: started by Tessaline's programs only\n", kHelperName);
        return kHelperUsage;
    }
    // Fall back to a display-less platform instead of aborting, so a missing
    // or unreachable display becomes a clear message from the command.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen");
    QGuiApplication app(argc, argv);
    if (!hasDisplayPlatform()) return kHelperNoDisplay;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (read) {
        writeStdout(clipboard->text(QClipboard::Clipboard).toUtf8());
        return kHelperOk;
    }

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return kHelperFailed;
    const QString text = QString::fromUtf8(in.readAll());
    auto *data = new QMimeData;
    data->setText(text);
    if (secret) data->setData(QLatin1String(kSecretHintFormat), QByteArray(kSecretHintValue));
    clipboard->setMimeData(data, QClipboard::Clipboard);
    QCoreApplication::processEvents();
    if (clipboard->text(QClipboard::Clipboard) != text) return kHelperFailed;
    writeStdout(kHeldAnswer);
    std::fclose(stdout);
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) app.quit();
    });
    if (!clipboard->ownsClipboard()) return kHelperOk;  // the platform keeps a copy of its own
    return app.exec();
}
