// frmLargeTextbox, the enlarged text box: the main window's text in a window as
// large as the main window, for reading, editing (in encrypt mode only) and
// copying. It is modal; whatever it holds when it closes, by Close or by its
// close box, goes back to the main window.
#pragma once

#include "core/models/LargeTextboxModel.h"

#include <QDialog>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;

namespace tessaline {

class LargeTextbox final : public QDialog {
public:
    // The model (its owner's, the main window model's) keeps the mode the
    // box was opened in.
    explicit LargeTextbox(LargeTextboxModel &model, QWidget *parent = nullptr);

    // Places the window over mainWindow and fills it with the text the model
    // was opened with, read-only when the model says so; then shows it
    // modally and returns its text once closed.
    QString Edit(QWidget *mainWindow);

    // The steps of Edit before the window is shown.
    void Prepare(QWidget *mainWindow);
    QString Text() const;

    // The captions that follow the language.
    void SetLanguageDependentText();

private:
    void showView();
    void CopyToClipboard();

    LargeTextboxModel &m_model;
    std::uint64_t m_deselectSerial = 0;
    QPlainTextEdit *txbText;
    QPushButton *cmdCopyToClipboard;
    QPushButton *cmdClose;
};

}  // namespace tessaline
