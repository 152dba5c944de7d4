#include "QuickKeyPanel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "Caption.h"
#include "Dialogs.h"
#include "KeyRules.h"
#include "ProgramText.h"
#include "ReturnPressesButton.h"
#include "frmKeyboardWithDisplay.h"
#include "core/text/Entries.h"

namespace tessaline {

namespace {

constexpr qreal kKeyFieldPoints = 8.25;

// Only spaces: a key may hold other blanks, and they count as typed.
QString withoutOuterSpaces(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.sliced(first, last - first);
}

}  // namespace

QuickKeyPanel::QuickKeyPanel(Dialogs &dialogs, frmKeyboardWithDisplay &keyDialog, QWidget *parent)
    : QFrame(parent), m_dialogs(dialogs), m_keyDialog(keyDialog) {
    setObjectName(QStringLiteral("Frame5"));

    m_cmdQuickKey = new QPushButton(this);
    m_cmdQuickKey->setObjectName(QStringLiteral("cmdQuickKey"));

    m_txbQuickKey = new QLineEdit(this);
    m_txbQuickKey->setObjectName(QStringLiteral("txbQuickKey"));
    m_txbQuickKey->setReadOnly(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(kKeyFieldPoints);
    m_txbQuickKey->setFont(fixed);
    m_txbQuickKey->installEventFilter(this);

    m_cmdHideShowQuickKey = new QPushButton(this);
    m_cmdHideShowQuickKey->setObjectName(QStringLiteral("cmdHideShowQuickKey"));
    m_cmdClearQuickKey = new QPushButton(this);
    m_cmdClearQuickKey->setObjectName(QStringLiteral("cmdClearQuickKey"));
    m_lblNoKeySpecified = new QLabel(this);
    m_lblNoKeySpecified->setObjectName(QStringLiteral("lblNoKeySpecified"));

    // The no-key label takes the place of Hide/Show and Clear, which keep
    // their room while hidden so that the key field does not change width
    // when a key is set or cleared.
    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *button : {m_cmdHideShowQuickKey, m_cmdClearQuickKey}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        buttonRow->addWidget(button);
    }

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cmdQuickKey, 0, 0);
    layout->addWidget(m_txbQuickKey, 0, 1);
    layout->addWidget(buttons, 0, 2);
    layout->addWidget(m_lblNoKeySpecified, 0, 2);
    layout->setColumnStretch(1, 1);

    connect(m_cmdQuickKey, &QPushButton::clicked, this, &QuickKeyPanel::keyClicked);
    connect(m_txbQuickKey, &QLineEdit::textChanged, this, &QuickKeyPanel::keyFieldChanged);
    connect(m_cmdHideShowQuickKey, &QPushButton::clicked, this, &QuickKeyPanel::hideShowClicked);
    connect(m_cmdClearQuickKey, &QPushButton::clicked, this, &QuickKeyPanel::clearClicked);
    ReturnPressesFocusedButton(this);

    SetLanguageDependentText();
    keyFieldChanged();
}

void QuickKeyPanel::ClearAtStartup() {
    clearKey();
}

void QuickKeyPanel::SetLanguageDependentText() {
    m_cmdQuickKey->setText(GetText(entries::kKey));
    m_cmdHideShowQuickKey->setText(GetText(keyHidden() ? entries::kShow : entries::kHide));
    m_cmdClearQuickKey->setText(GetText(entries::kClear));
    m_txbQuickKey->setAccessibleName(GetPlainText(entries::kKey));
    m_lblNoKeySpecified->setText(GetText(entries::kNoKey));
}

void QuickKeyPanel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) SetLanguageDependentText();
}

bool QuickKeyPanel::eventFilter(QObject *watched, QEvent *event) {
    // A click into the empty field means the user wants a key there: with
    // none set, or one hidden, it opens the key dialog rather than doing
    // nothing in a field that cannot be typed into.
    if (watched == m_txbQuickKey && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_txbQuickKey->text().isEmpty() &&
        m_txbQuickKey->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        keyClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

bool QuickKeyPanel::keyHidden() const {
    return !m_strQuickKey.isEmpty() && m_txbQuickKey->text().isEmpty();
}

void QuickKeyPanel::keyClicked() {
    m_keyDialog.setKeyText(QString());
    m_keyDialog.blnGettingQuickKey = true;
    m_keyDialog.KeyboardWithDisplay(window());
    if (m_keyDialog.blnUseThisKey) {
        m_strQuickKey = NormaliseQuickKey(m_keyDialog.keyText());
        // Someone who concealed the key while typing it does not want it on
        // the screen, nor read out from the field, the moment it is taken.
        m_keyConcealed = m_keyDialog.keyConcealed();
        const QString shown = m_keyConcealed ? QString() : m_strQuickKey;
        if (m_txbQuickKey->text() == shown) {
            keyFieldChanged();
        } else {
            m_txbQuickKey->setText(shown);
        }
    }
    // Whatever the answer, the hidden dialog keeps no copy of what was typed
    // until it is next opened: the panel holds the one key in use.
    m_keyDialog.setKeyText(QString());
    m_keyDialog.blnGettingQuickKey = false;
    emit focusRequested();
}

void QuickKeyPanel::keyFieldChanged() {
    const QString text = m_txbQuickKey->text();
    const QString trimmed = withoutOuterSpaces(text);
    if (trimmed != text) {
        m_txbQuickKey->setText(trimmed);  // comes back here
        return;
    }
    const bool anyKey = !text.isEmpty() || !m_strQuickKey.isEmpty();
    m_cmdHideShowQuickKey->setVisible(anyKey);
    m_cmdClearQuickKey->setVisible(anyKey);
    if (!m_strQuickKey.isEmpty()) m_cmdHideShowQuickKey->setText(GetText(text.isEmpty() ? entries::kShow : entries::kHide));
    m_lblNoKeySpecified->setVisible(m_strQuickKey.isEmpty());
}

void QuickKeyPanel::hideShowClicked() {
    if (keyHidden()) m_keyConcealed = false;
    m_txbQuickKey->setText(keyHidden() ? m_strQuickKey : QString());
    emit focusRequested();
}

void QuickKeyPanel::clearClicked() {
    if (m_blnStartupCompleted) {
        // The user sees which key is about to go before answering, unless
        // it was typed concealed: then the question is asked over the hidden
        // key, which stays hidden when the answer is No.
        if (!m_keyConcealed) m_txbQuickKey->setText(m_strQuickKey);
        const DialogAnswer answer = m_dialogs.messageBox(window(), GetText(entries::kClearThisKey),
                                                         PlainCaption(m_cmdClearQuickKey->text()), DialogIcon::None,
                                                         DialogButtons::YesNo);
        if (answer != DialogAnswer::Yes) {
            m_cmdQuickKey->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    clearKey();
}

void QuickKeyPanel::clearKey() {
    m_strQuickKey.clear();
    m_keyConcealed = false;
    m_txbQuickKey->clear();
    m_cmdHideShowQuickKey->hide();
    m_cmdClearQuickKey->hide();
    m_lblNoKeySpecified->show();
    emit focusRequested();
}

}  // namespace tessaline
