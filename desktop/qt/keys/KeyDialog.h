// frmKeyboardWithDisplay, the modal dialog in which the user types a key. While
// the key is too short it shows how many characters count and offers only
// Cancel; once the key is admissible it shows the key's checksum and asks
// whether to use it. The dialog never keeps or uses the key: its caller reads
// the field after Yes. What it shows and decides is its model's; the widgets
// pass on what the person does and show the model's view.
#pragma once

#include <QDialog>
#include <QString>

#include "core/models/KeyDialogModel.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaline {

class Dialogs;

class KeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit KeyDialog(Dialogs &dialogs, QWidget *parent = nullptr);

    // True when the user left the dialog with Yes; cleared whenever it opens.
    bool blnUseThisKey = false;

    // Places the dialog across the width of mainWindow, below its top, and
    // shows it modally; returns once the user has left it.
    void KeyboardWithDisplay(QWidget *mainWindow);

    // Captions in the current language; also run on every language change.
    void SetLanguageDependentText();

    // The key field's text: after Yes, trimmed and with single spaces.
    QString keyText() const;
    void setKeyText(const QString &text);
    // True while the field conceals what is typed: a key taken from it is
    // then kept out of sight by its caller too.
    bool keyConcealed() const;

    const KeyDialogModel &model() const { return m_model; }

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activate();
    void keyChanged();
    void showModel();
    bool refuseTyped(const QString &typed);
    void concealClicked();
    void yesClicked();

    Dialogs &m_dialogs;
    KeyDialogModel m_model;
    QLabel *m_lblEntertheKey;
    QLabel *m_lblChecksumIs;
    QLineEdit *m_txbKey;
    QCheckBox *m_chkConcealChars;
    QLabel *m_lblKeyRefused;
    QFrame *m_fraAddThisKey;
    QLabel *m_lblUseThisKey;
    QPushButton *m_cmdYes;
    QPushButton *m_cmdNo;
    QPushButton *m_cmdCancel;
};

}  // namespace tessaline
