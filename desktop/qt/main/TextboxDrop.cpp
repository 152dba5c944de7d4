#include "desktop/qt/main/TextboxDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

namespace tessaline {

namespace {

// The one local file a drag carries, or nothing.
QString OneLocalFile(const QMimeData *mime) {
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString fileName = urls.front().toLocalFile();
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()) return {};
    return fileName;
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
        const QString fileName = OneLocalFile(drop->mimeData());
        // Copied, never moved: the file stays where it was.
        if (fileName.isEmpty() || !m_allowed || !m_load || !m_allowed() ||
            !(drop->possibleActions() & Qt::CopyAction)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The messages of loading are modal; the program the file came from
        // waits for the drop to end, so they come after it.
        if (type == QEvent::Drop)
            QTimer::singleShot(0, this, [this, fileName] {
                if (m_allowed()) m_load(fileName);
            });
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
