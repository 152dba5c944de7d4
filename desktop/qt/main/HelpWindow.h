// frmHelp, the help window: the help text of the current language in one large
// read-only text box. Its model (core/models/HelpWindowModel.h) decides its
// texts, where it opens and its keys; Close only hides it, so it keeps its
// place and size while the application runs.
#pragma once

#include "core/models/HelpWindowModel.h"

#include <QWidget>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace tessaline {

class HelpWindow final : public QWidget {
public:
    // mainWindow: the window the help is first placed over, and its owner.
    // The model is the main window model's part.
    HelpWindow(HelpWindowModel &model, QWidget *mainWindow);

    // The Help button, as the model says.
    void Open();

    // Caption, button and help text in the current language.
    void SetLanguageDependentText();

private:
    void showView();
    // Close and Escape: hidden, and the main window has the keyboard again.
    void leave();

    HelpWindowModel &m_model;
    QWidget *m_mainWindow;
    QPlainTextEdit *txbHelpScreen;
    QPushButton *cmdClose;
    // The model's text as last put into the text box.
    std::u16string m_shownText;
};

}  // namespace tessaline
