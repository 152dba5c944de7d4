/*
 * Builds the help window and keeps it in step with its model. Open asks the model what to do given
 * whether the window is minimized, then restores, places over the main window and shows it as the
 * answer says; Close and Escape only hide it. A language change goes to the model first, and
 * showView then refreshes the captions, replacing the help text only when it differs from the text
 * last shown.
 */
#include "desktop/qt/main/HelpWindow.h"

#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/KeyGestures.h"
#include "desktop/qt/support/Twips.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaline {

HelpWindow::HelpWindow(HelpWindowModel &model, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_model(model), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("HelpWindow"));
    setMinimumSize(TwipsToPixels(kHelpMinSizeTwips), TwipsToPixels(kHelpMinSizeTwips));

    txbHelpScreen = new QPlainTextEdit(this);
    txbHelpScreen->setObjectName(QStringLiteral("txbHelpScreen"));
    txbHelpScreen->setReadOnly(true);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(kHelpMarginTwips);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(txbHelpScreen, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignHCenter);

    connect(cmdClose, &QPushButton::clicked, this, &HelpWindow::leave);
    WireKeyGestures(this, {&HelpWindowModel::returnPressed, &HelpWindowModel::escapePressed, {}, [this] { leave(); }, {}});

    showView();
}

void HelpWindow::Open() {
    const HelpWindowOpening opening = m_model.opened(isMinimized());
    if (opening.restore)
        showNormal();
    // It is placed only when the model asks for a place, and then relative to the main window's
    // current position and size.
    if (opening.place && m_mainWindow != nullptr) {
        const WindowRect main{m_mainWindow->x(), m_mainWindow->y(), m_mainWindow->width(), m_mainWindow->height()};
        const WindowRect placed = PlacedOver(main, *opening.place, kLayoutPixelsPerInch);
        move(placed.left, placed.top);
        resize(placed.width, placed.height);
    }
    if (opening.show) {
        show();
        raise();
        activateWindow();
        // Close takes the focus, so Return or Space on a freshly opened window closes it rather
        // than reaching the read-only text.
        cmdClose->setFocus();
    }
}

// Without a window manager to choose, the main window would be left without
// the keyboard; it takes it back where its focus was.
void HelpWindow::leave() {
    hide();
    if (m_mainWindow != nullptr)
        m_mainWindow->activateWindow();
}

void HelpWindow::SetLanguageDependentText() {
    m_model.languageChanged();
    showView();
}

void HelpWindow::showView() {
    const HelpWindowView &view = m_model.view();
    setWindowTitle(ToQString(view.title));
    txbHelpScreen->setAccessibleName(ToQString(view.title));
    cmdClose->setText(ToQString(view.closeCaption));
    // Comparing with m_shownText keeps setPlainText, which resets the text box's cursor and
    // scrolling, from running on every caption refresh; a reader keeps their place unless the help
    // text really changed.
    if (view.text != m_shownText) {
        m_shownText = view.text;
        txbHelpScreen->setPlainText(ToQString(view.text));
    }
}

}  // namespace tessaline
