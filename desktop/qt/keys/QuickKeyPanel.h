// The main window's controls for its one current key: set it through the key
// dialog, show or hide it, clear it. The key is held here, in memory only;
// every start of the application begins without one.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaline {

class Dialogs;
class frmKeyboardWithDisplay;

class QuickKeyPanel : public QFrame {
    Q_OBJECT

public:
    QuickKeyPanel(Dialogs &dialogs, frmKeyboardWithDisplay &keyDialog, QWidget *parent);

    // The current key, trimmed and with single spaces; empty while none is set.
    QString strQuickKey() const { return m_strQuickKey; }

    // Until start-up has completed, clearing the key does not ask first.
    void setStartupCompleted(bool completed) { m_blnStartupCompleted = completed; }

    // Puts the controls into the no-key state without asking.
    void ClearAtStartup();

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
    void keyFieldChanged();
    void hideShowClicked();
    void clearClicked();
    void clearKey();
    bool keyHidden() const;

    Dialogs &m_dialogs;
    frmKeyboardWithDisplay &m_keyDialog;
    QString m_strQuickKey;
    // The key was typed concealed and has not been shown since: nothing but
    // Show puts it on the screen.
    bool m_keyConcealed = false;
    bool m_blnStartupCompleted = false;

    QPushButton *m_cmdQuickKey;
    QLineEdit *m_txbQuickKey;
    QPushButton *m_cmdHideShowQuickKey;
    QPushButton *m_cmdClearQuickKey;
    QLabel *m_lblNoKeySpecified;
};

}  // namespace tessaline
