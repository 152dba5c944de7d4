#include "desktop/qt/main/HelpWindow.h"
#include "desktop/qt/support/CoreStrings.h"

#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "desktop/qt/support/ProgramText.h"
#include "desktop/qt/support/KeyGestures.h"
#include "desktop/qt/support/Twips.h"
#include "core/text/Entries.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaline {

HelpWindow::HelpWindow(QWidget *mainWindow) : QWidget(mainWindow, Qt::Window), m_mainWindow(mainWindow) {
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

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    ReturnPressesFocusedButton(this);

    SetLanguageDependentText();
}

void HelpWindow::Open() {
    if (isMinimized()) {
        showNormal();
        return;
    }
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

void HelpWindow::SetHelpScreen() {
    const QString text = ToQString(HelpScreenText());
    if (!text.isEmpty()) txbHelpScreen->setPlainText(text);
}

void HelpWindow::SetLanguageDependentText() {
    const QString title = GetText(entries::kHelpFor) + u' ' + ToQString(CurrentProgramIdentity().displayName);
    setWindowTitle(title);
    txbHelpScreen->setAccessibleName(title);
    cmdClose->setText(GetText(entries::kClose));
    SetHelpScreen();
}

void HelpWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tessaline
