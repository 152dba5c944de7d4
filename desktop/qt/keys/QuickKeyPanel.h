// The main window's controls for its one current key: set it through the key
// dialog, show or hide it, clear it. The key is held by the panel's model, in
// memory only; every start of the application begins without one. The
// widgets pass on what the person does and show the model's view.
#pragma once

#include <QFrame>
#include <QString>

#include "core/models/QuickKeyPanelModel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaline {

class Dialogs;
class KeyDialog;

class QuickKeyPanel : public QFrame {
    Q_OBJECT

public:
    // The model is the main window model's part.
    QuickKeyPanel(QuickKeyPanelModel &model, Dialogs &dialogs, KeyDialog &keyDialog, QWidget *parent);
    ~QuickKeyPanel() override;

    // The current key, trimmed and with single spaces; empty while none is set.
    QString strQuickKey() const { return m_strQuickKey; }

    // Shows what the model holds now.
    void showView();

    // Captions in the current language, Hide/Show still offering what it
    // offered before; also run on every language change.
    void SetLanguageDependentText();

    QPushButton *keyButton() const { return m_cmdQuickKey; }

signals:
    // The main window should put the focus where it belongs now.
    void focusRequested();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyClicked();
    void hideShowClicked();
    void clearClicked();

    QuickKeyPanelModel &m_model;
    Dialogs &m_dialogs;
    KeyDialog &m_keyDialog;
    // The model's key as the toolkit's string, made once per key rather than
    // at every reading, and erased when the key goes.
    QString m_strQuickKey;

    QPushButton *m_cmdQuickKey;
    QLineEdit *m_txbQuickKey;
    QPushButton *m_cmdHideShowQuickKey;
    QPushButton *m_cmdClearQuickKey;
    QLabel *m_lblNoKeySpecified;
};

}  // namespace tessaline
