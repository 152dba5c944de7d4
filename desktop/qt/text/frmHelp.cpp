/*
 * Shows the help text in a separate window, read-only and with a Close button centred below it.
 * Open restores a minimized window; otherwise it places the window near the main window on the
 * first showing only, then shows and raises it. Close and an unmodified Escape only hide the
 * window, so its text stays loaded for the next Open. SetLanguageDependentText fills the title,
 * button and help text.
 */
#include "desktop/qt/text/frmHelp.h"
#include "desktop/qt/text/CoreStrings.h"

#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "desktop/qt/text/ProgramText.h"
#include "desktop/qt/text/ReturnPressesButton.h"
#include "desktop/qt/main/Twips.h"
#include "core/text/Entries.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaline {

// The Qt::Window flag makes this a separate top-level window that still has the main window as its
// parent.
frmHelp::frmHelp(QWidget *mainWindow) : QWidget(mainWindow, Qt::Window), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("frmHelp"));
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

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    ReturnPressesFocusedButton(this);

    SetLanguageDependentText();
}

void frmHelp::Open() {
    if (isMinimized()) {
        showNormal();
        return;
    }
    // Only the first showing is placed relative to the main window, and m_placed is set on every
    // showing, so later opens keep the position and size the person gave it.
    if (!m_placed && m_mainWindow) {
        move(m_mainWindow->x() + TwipsToPixels(kHelpLeftOffsetTwips),
             m_mainWindow->y() + TwipsToPixels(kHelpTopOffsetTwips));
        resize(m_mainWindow->width() - TwipsToPixels(kHelpNarrowerThanMainTwips),
               m_mainWindow->height() - TwipsToPixels(kHelpShorterThanMainTwips));
    }
    m_placed = true;
    show();
    raise();
    activateWindow();
}

void frmHelp::SetHelpScreen() {
    const QString text = ToQString(HelpScreenText());
    // An empty help text leaves whatever text the box already shows.
    if (!text.isEmpty()) txbHelpScreen->setPlainText(text);
}

void frmHelp::SetLanguageDependentText() {
    // The window title is the translated "help for" text, a space, then the program's display
    // name.
    const QString title = GetText(entries::kHelpFor) + u' ' + ToQString(CurrentProgramIdentity().displayName);
    setWindowTitle(title);
    txbHelpScreen->setAccessibleName(title);
    cmdClose->setText(GetText(entries::kClose));
    SetHelpScreen();
}

void frmHelp::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape goes through the button, so it runs the same hide as clicking Close.
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tessaline
