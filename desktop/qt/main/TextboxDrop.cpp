#include "desktop/qt/main/TextboxDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

namespace tessaline {

namespace {

// The local files a drag carries; nothing when it carries any other address.
DroppedFiles LocalFiles(const QMimeData *mime) {
    DroppedFiles files;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile()) return {};
        files.push_back(url.toLocalFile().toStdU16String());
    }
    return files;
}

// Sits on the text box's viewport, which receives the drag events, ahead of
// the text box's own handling.
class FileDropFilter final : public QObject {
public:
    FileDropFilter(QPlainTextEdit *textBox, DropAllowed allowed, DroppedFileLoader load)
        : QObject(textBox), m_allowed(std::move(allowed)), m_load(std::move(load)) {}

    bool eventFilter(QObject *, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto *drop = static_cast<QDropEvent *>(event);
        // Text that also names addresses (a link dragged from a browser) is
        // an address, not text typed for the message.
        if (!drop->mimeData()->hasUrls()) return false;
        const DroppedFiles files = LocalFiles(drop->mimeData());
        // Copied, never moved: the file stays where it was.
        if (files.empty() || !m_allowed || !m_load || !m_allowed(files) ||
            !(drop->possibleActions() & Qt::CopyAction)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The messages of loading are modal; the program the file came from
        // waits for the drop to end, so they come after it.
        if (type == QEvent::Drop)
            QTimer::singleShot(0, this, [this, files] { m_load(files); });
        return true;
    }

private:
    DropAllowed m_allowed;
    DroppedFileLoader m_load;
};

}  // namespace

void AcceptFileDrops(QPlainTextEdit *textBox, DropAllowed allowed, DroppedFileLoader load) {
    textBox->viewport()->installEventFilter(new FileDropFilter(textBox, std::move(allowed), std::move(load)));
}

}  // namespace tessaline
