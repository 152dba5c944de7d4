// The Decrypt button's sequence and the close request, as the model steps
// them: the window only runs the decryption on its thread, keeps the
// controls' input away while the model says so, and shows the busy panel
// and pointer.
#include "desktop/qt/main/MainWindow.h"

#include "desktop/qt/main/BusyWork.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace tessaline {

void MainWindow::buildBusyPanel() {
    // Over the text box and outside the layout, so that the window keeps
    // its size and the panel stays on top of what it covers.
    m_busyPanel = new QFrame(this);
    m_busyPanel->setObjectName(QStringLiteral("BusyPanel"));
    m_busyPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_busyPanel->setAutoFillBackground(true);
    m_busyPanel->setCursor(Qt::ArrowCursor);
    auto *row = new QHBoxLayout(m_busyPanel);
    m_lblDecrypting = new QLabel(m_busyPanel);
    m_lblDecrypting->setObjectName(QStringLiteral("lblDecrypting"));
    m_cmdCancelDecryption = new QPushButton(m_busyPanel);
    m_cmdCancelDecryption->setObjectName(QStringLiteral("cmdCancelDecryption"));
    row->addWidget(m_lblDecrypting);
    row->addSpacing(m_lblDecrypting->fontMetrics().averageCharWidth() * 2);
    row->addWidget(m_cmdCancelDecryption);
    m_busyPanel->hide();
    connect(m_cmdCancelDecryption, &QPushButton::clicked, this, [this] {
        m_model.cmdCancelDecryptionClicked();
        showView();
    });
}

void MainWindow::cmdDecryptMessage_Click() {
    const bool started = m_model.cmdDecryptMessageClicked();
    showView();
    if (!started)
        return;
    DecryptOutcome outcome;
    RunWhileBusy([&] { outcome = m_model.runDecryption(); },
                 [this] {
                     m_model.busyDelayPassed();
                     showView();
                 });
    m_model.endDecryption(outcome, [this] { showView(); }, [this] { close(); });
}

KeyGesture MainWindow::escapePressed() {
    const KeyGesture gesture = m_model.escapePressed();
    showView();
    return gesture;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!m_model.closeRequested()) {
        event->ignore();
        showView();
        return;
    }
    m_clock->stop();
    event->accept();
    QCoreApplication::quit();
}

// The controls' input is taken away by disabling every control but Quit and
// the busy panel, and given back to exactly those that were enabled; the
// view then sets its own.
void MainWindow::takeInput(QWidget *parent) {
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child == m_busyPanel || child == m_cmdQuit)
            continue;
        if (child->isAncestorOf(m_cmdQuit)) {
            takeInput(child);
        } else if (child->isEnabled()) {
            child->setEnabled(false);
            m_inputTaken.emplace_back(child);
        }
    }
}

void MainWindow::giveInputBack() {
    for (const QPointer<QWidget> &widget : m_inputTaken)
        if (widget != nullptr)
            widget->setEnabled(true);
    m_inputTaken.clear();
}

void MainWindow::showDecryption() {
    const MainWindowView &view = m_model.view();
    m_cmdQuit->setEnabled(view.quitEnabled);
    if (!view.controlsEnabled)
        takeInput(this);
    if (view.busy && !m_busyPanel->isVisible()) {
        m_busyPanel->adjustSize();
        m_busyPanel->move(m_txbText->geometry().center() - m_busyPanel->rect().center());
        m_busyPanel->raise();
        setCursor(Qt::WaitCursor);
    }
    if (!view.busy && m_busyPanel->isVisible())
        unsetCursor();
    m_busyPanel->setVisible(view.busy);
}

}  // namespace tessaline
