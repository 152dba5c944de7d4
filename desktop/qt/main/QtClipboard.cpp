#include "desktop/qt/main/QtClipboard.h"

#include "core/text/Entries.h"

#include "desktop/qt/support/ProgramText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <new>

namespace tessaline {

namespace {

QClipboard *SystemClipboard() { return QGuiApplication::clipboard(); }

}  // namespace

QtClipboard::~QtClipboard() { QObject::disconnect(m_connection); }

bool QtClipboard::readText(QString &text, Failure &failure) {
    try {
        const QMimeData *data = SystemClipboard()->mimeData(QClipboard::Clipboard);
        if (data == nullptr) {
            failure = {false, GetText(entries::kClipboardUnavailable)};
            return false;
        }
        // Anything but text (an image, files) counts as an empty clipboard.
        text = data->hasText() ? data->text() : QString();
        return true;
    } catch (const std::bad_alloc &) {
        text.clear();
        failure = {true, QString()};
        return false;
    }
}

bool QtClipboard::writeText(const QString &text, Failure &failure) { return write(text, false, failure); }

bool QtClipboard::writeSecretText(const QString &text, Failure &failure) { return write(text, true, failure); }

bool QtClipboard::write(const QString &text, bool secret, Failure &failure) {
    try {
        QClipboard *clipboard = SystemClipboard();
        clipboard->clear(QClipboard::Clipboard);
        auto *data = new QMimeData;
        data->setText(text);
        // Clipboard managers keep no history of data carrying this mark: a
        // decrypted message is text the person meant to read, not to keep.
        if (secret) data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        clipboard->setMimeData(data, QClipboard::Clipboard);
        // The platform does not report a refused clipboard; what it hands back
        // tells whether the text arrived.
        if (clipboard->text(QClipboard::Clipboard) == text)
            return true;
        failure = {false, GetText(entries::kClipboardUnavailable)};
    } catch (const std::bad_alloc &) {
        failure = {true, QString()};
    }
    return false;
}

void QtClipboard::setChangeHandler(std::function<void()> handler) {
    QObject::disconnect(m_connection);
    m_connection = QObject::connect(SystemClipboard(), &QClipboard::dataChanged, std::move(handler));
}

}  // namespace tessaline
