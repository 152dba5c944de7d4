#include "desktop/qt/keys/QuickKeyPanel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/Dialogs.h"
#include "desktop/qt/support/ModelDialogs.h"
#include "desktop/qt/support/AltNeverTypes.h"
#include "desktop/qt/keys/KeyDialog.h"
#include "core/keys/KeyRules.h"

namespace tessaline {

namespace {

constexpr qreal kKeyFieldPoints = 8.25;

// A copy that shares its characters with another (the key field's) is only
// let go: the last one to hold them is the one erased.
void forgetKey(QString &key) {
    if (key.isDetached()) EraseKeyCopy(key.data(), static_cast<std::size_t>(key.size()) * sizeof(QChar));
    key.clear();
}

}  // namespace

QuickKeyPanel::QuickKeyPanel(QuickKeyPanelModel &model, Dialogs &dialogs, KeyDialog &keyDialog, QWidget *parent)
    : QFrame(parent), m_model(model), m_dialogs(dialogs), m_keyDialog(keyDialog) {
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
    connect(m_cmdHideShowQuickKey, &QPushButton::clicked, this, &QuickKeyPanel::hideShowClicked);
    connect(m_cmdClearQuickKey, &QPushButton::clicked, this, &QuickKeyPanel::clearClicked);
    AltNeverTypes();

    showView();
}

QuickKeyPanel::~QuickKeyPanel() {
    m_txbQuickKey->clear();
    forgetKey(m_strQuickKey);
}

void QuickKeyPanel::SetLanguageDependentText() {
    m_model.languageChanged();
    showView();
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
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        m_txbQuickKey->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()) &&
        m_model.fieldClicked()) {
        keyClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void QuickKeyPanel::keyClicked() {
    m_keyDialog.setKeyText(QString());
    m_keyDialog.KeyboardWithDisplay(window());
    m_model.keyDialogClosed(m_keyDialog.model());
    // Whatever the answer, the hidden dialog keeps no copy of what was typed
    // until it is next opened: the panel holds the one key in use.
    m_keyDialog.setKeyText(QString());
    showView();
}

void QuickKeyPanel::hideShowClicked() {
    m_model.hideShow();
    showView();
}

void QuickKeyPanel::clearClicked() {
    if (const std::optional<MessageBoxRequest> question = m_model.clear()) {
        showView();  // the key that is about to go, unless it was typed concealed
        m_model.clearAnswered(ModelDialogs(m_dialogs, this).show(*question));
    }
    showView();
}

void QuickKeyPanel::showView() {
    const QuickKeyPanelView &v = m_model.view();
    const std::u16string_view key = m_model.strQuickKey();
    if (CoreView(m_strQuickKey) != key) {
        // The field lets go of the old key first, so that the copy here is
        // the last and is erased.
        m_txbQuickKey->clear();
        forgetKey(m_strQuickKey);
        m_strQuickKey = ToQString(key);
    }
    const QString shown = v.keyInField ? m_strQuickKey : QString();
    if (m_txbQuickKey->text() != shown) m_txbQuickKey->setText(shown);

    m_cmdQuickKey->setText(ToQString(v.keyCaption));
    m_txbQuickKey->setAccessibleName(ToQString(v.keyFieldName));
    m_cmdHideShowQuickKey->setText(ToQString(v.hideShowCaption));
    m_cmdClearQuickKey->setText(ToQString(v.clearCaption));
    m_lblNoKeySpecified->setText(ToQString(v.noKeyText));
    m_cmdHideShowQuickKey->setVisible(v.hideShowVisible);
    m_cmdClearQuickKey->setVisible(v.clearVisible);
    m_lblNoKeySpecified->setVisible(v.noKeyVisible);

    switch (v.focus) {
    case QuickKeyFocus::Unchanged: break;
    case QuickKeyFocus::MainWindow: emit focusRequested(); break;
    case QuickKeyFocus::KeyButton: m_cmdQuickKey->setFocus(Qt::OtherFocusReason); break;
    }
}

}  // namespace tessaline
