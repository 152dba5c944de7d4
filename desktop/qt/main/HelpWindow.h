// frmHelp, the help window: the help text of the current language in one large
// read-only text box. It is modeless and exists once; Close only hides it, so
// it keeps its place and size while the application runs.
#pragma once

#include <QWidget>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

namespace tessaline {

class HelpWindow final : public QWidget {
public:
    // mainWindow: the window the help is first placed over, and its owner.
    explicit HelpWindow(QWidget *mainWindow);

    // The Help button: a minimised help window is restored, any other is
    // shown and brought to the front. The first time, it is placed over the
    // main window.
    void Open();

    // Puts the help text of the current language into the text box; a
    // language without texts of its own leaves the text as it is.
    void SetHelpScreen();

    // Caption, button and help text in the current language.
    void SetLanguageDependentText();

protected:
    // Escape closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_mainWindow;
    QPlainTextEdit *txbHelpScreen;
    QPushButton *cmdClose;
    bool m_placed = false;
};

}  // namespace tessaline
