/*
 * Opens a web address with the desktop's default program and shows a warning through Dialogs when
 * that fails. It also turns a label into a link by restyling it and installing a LinkClick filter,
 * which calls OpenWebLink on a left-button release inside the label.
 */
#include "desktop/qt/support/OpenWebLink.h"

#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/Dialogs.h"
#include "core/text/WebLink.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace tessaline {

namespace {

// Opens the address when the label is clicked, like a link: on the release
// of the left button over the label.
class LinkClick final : public QObject {
public:
    // The label is the parent, so the filter is deleted along with it. The Dialogs reference is
    // used on every click, so it must outlive the label.
    LinkClick(QLabel *label, Dialogs &dialogs, const QString &address)
        : QObject(label), m_label(label), m_dialogs(dialogs), m_address(address) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A release outside the label's rectangle opens nothing, as with a link: for example,
            // pressing on the label and dragging away before letting go.
            if (mouse->button() == Qt::LeftButton && m_label->rect().contains(mouse->position().toPoint())) {
                OpenWebLink(m_label->window(), m_dialogs, m_address);
                // Returning true consumes the release, so the label does nothing further with it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *m_label;
    Dialogs &m_dialogs;
    QString m_address;
};

}  // namespace

void OpenWebLink(QWidget *parent, Dialogs &dialogs, const QString &address) {
    if (QDesktopServices::openUrl(QUrl::fromUserInput(address))) return;
    // The desktop says only that it failed, not why.
    dialogs.messageBox(parent, ToQString(WebLinkFailureText(CoreView(address))), ToQString(WebLinkFailureTitle()),
                       DialogIcon::Exclamation);
}

void MakeWebLinkLabel(QLabel *label, Dialogs &dialogs, const QString &address) {
    // An empty address leaves the label's look untouched and installs no filter.
    if (address.isEmpty()) return;
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(address);
    label->installEventFilter(new LinkClick(label, dialogs, address));
}

}  // namespace tessaline
