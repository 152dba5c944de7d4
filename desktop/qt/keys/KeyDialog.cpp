/*
 * A modal Qt dialog for typing a key, whose every decision rests with m_model (a KeyDialogModel).
 * Each action (typing, the conceal box, Yes, No, Cancel, Return, Escape) is passed to the model,
 * and showModel then copies the model's whole view onto the widgets. Key presses and input-method
 * commits are put to the model before the field takes them, so a refused character never enters
 * the text and the model's message box is shown instead. A show not made by the window system
 * starts a new use through activate, and blnUseThisKey is refreshed on each showModel.
 */
#include "desktop/qt/keys/KeyDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/Dialogs.h"
#include "desktop/qt/support/ModelDialogs.h"
#include "desktop/qt/support/AltNeverTypes.h"
#include "desktop/qt/support/KeyGestures.h"
#include "desktop/qt/support/Twips.h"

namespace tessaline {

namespace {

// The dialog's font and the key field's fixed-pitch font both take this size, so the two read at
// one height.
constexpr qreal kFontPoints = 9.75;
const QColor kTeal(0, 192, 192);
const QColor kLabelText(Qt::white);

// The labels are white through the WindowText colour of the dialog's palette, set in the
// constructor, not through anything set here.
QLabel *whiteLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

KeyDialog::KeyDialog(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("KeyDialog"));
    setModal(true);
    setSizeGripEnabled(false);

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kFontPoints);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, kLabelText);
    setPalette(pal);
    // Without automatic fill the teal Window colour of the palette would not be painted behind the
    // widgets.
    setAutoFillBackground(true);

    m_lblEntertheKey = whiteLabel(QStringLiteral("lblEntertheKey"), this);
    // A prompt longer than the dialog is wide (German, a narrow main window)
    // takes a second line rather than disappearing under the count.
    m_lblEntertheKey->setWordWrap(true);
    m_lblChecksumIs = whiteLabel(QStringLiteral("lblChecksumIs"), this);

    m_txbKey = new QLineEdit(this);
    m_txbKey->setObjectName(QStringLiteral("txbKey"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(kFontPoints);
    m_txbKey->setFont(fixed);
    m_txbKey->setMinimumHeight(TwipsToPixels(kKeyFieldHeightTwips));
    // The style sheet takes the mask character as a number, hence the int; it shows only while
    // showModel has set the Password echo mode.
    m_txbKey->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(204, 228, 255); color: black;"
                                           " lineedit-password-character: %1; }")
                                .arg(static_cast<int>(kKeyMaskCharacter)));
    // A first limit only; showModel replaces it with the view's maxLength.
    m_txbKey->setMaxLength(intMaxKeyLength);
    // The filter lets eventFilter put each keystroke to the model before the field inserts it.
    m_txbKey->installEventFilter(this);

    m_chkConcealChars = new QCheckBox(this);
    m_chkConcealChars->setObjectName(QStringLiteral("chkConcealChars"));

    m_lblKeyRefused = whiteLabel(QStringLiteral("lblKeyRefused"), this);
    m_lblKeyRefused->setWordWrap(true);
    m_lblKeyRefused->setTextFormat(Qt::PlainText);
    // Hidden until showModel finds refusal text in the view.
    m_lblKeyRefused->hide();

    m_fraAddThisKey = new QFrame(this);
    m_fraAddThisKey->setObjectName(QStringLiteral("fraAddThisKey"));
    m_lblUseThisKey = whiteLabel(QStringLiteral("lblUseThisKey"), m_fraAddThisKey);
    m_cmdYes = new QPushButton(m_fraAddThisKey);
    m_cmdYes->setObjectName(QStringLiteral("cmdYes"));
    m_cmdNo = new QPushButton(m_fraAddThisKey);
    m_cmdNo->setObjectName(QStringLiteral("cmdNo"));
    m_cmdCancel = new QPushButton(this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Yes shows as the button Return answers (the model decides when).
    m_cmdYes->setDefault(true);

    auto *frameRow = new QHBoxLayout(m_fraAddThisKey);
    frameRow->setContentsMargins(0, 0, 0, 0);
    frameRow->addWidget(m_lblUseThisKey);
    frameRow->addWidget(m_cmdYes);
    frameRow->addWidget(m_cmdNo);

    // The count or checksum ends the prompt's line; the question and Cancel
    // share the place under the field's right end, only one of them being
    // shown at a time.
    auto *promptLine = new QHBoxLayout;
    promptLine->addWidget(m_lblEntertheKey, 1);
    promptLine->addWidget(m_lblChecksumIs, 0, Qt::AlignRight | Qt::AlignTop);

    auto *row = new QHBoxLayout;
    row->addWidget(m_chkConcealChars);
    row->addWidget(m_lblKeyRefused, 1);
    row->addStretch();
    row->addWidget(m_fraAddThisKey);
    row->addWidget(m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(kKeyDialogMarginTwips);
    layout->setContentsMargins(margin, TwipsToPixels(kKeyDialogTopMarginTwips), margin, margin);
    layout->addLayout(promptLine);
    layout->addWidget(m_txbKey);
    layout->addLayout(row);

    // Qt emits textChanged for setText as well as for typing, so a cut made by a shorter limit in
    // showModel also reaches the model.
    connect(m_txbKey, &QLineEdit::textChanged, this, &KeyDialog::keyChanged);
    connect(m_chkConcealChars, &QCheckBox::clicked, this, &KeyDialog::concealClicked);
    connect(m_cmdYes, &QPushButton::clicked, this, &KeyDialog::yesClicked);
    // No and Cancel both go to the overridden reject, so the model hears leave either way.
    connect(m_cmdNo, &QPushButton::clicked, this, &KeyDialog::reject);
    connect(m_cmdCancel, &QPushButton::clicked, this, &KeyDialog::reject);
    // Return is answered by the model for whatever has focus, and Escape by the model's static
    // rule; the two callbacks that follow run Yes and reject.
    WireKeyGestures(this, {[this](FocusedKind focused) { return m_model.returnPressed(focused); },
                           [] { return KeyDialogModel::escapePressed(); }, [this] { yesClicked(); },
                           [this] { reject(); }, {}});
    AltNeverTypes();

    // Filling the texts here gives every widget its caption before the first show.
    SetLanguageDependentText();
}

// Without a main window the dialog keeps the place Qt gives it; either way exec blocks until
// accept or reject.
void KeyDialog::KeyboardWithDisplay(QWidget *mainWindow) {
    if (mainWindow != nullptr) {
        // Client area over client area: both windows carry the same frame, so
        // their outer edges line up as well.
        const QRect main = mainWindow->geometry();
        const WindowRect placed =
            PlacedOver({main.x(), main.y(), main.width(), main.height()}, kKeyDialogPlacement, kLayoutPixelsPerInch);
        // The wrapping prompt needs more height in a narrow dialog; heightForWidth gives it for
        // the placed width, and a result of zero or less (no width dependence) falls back to the
        // size hint, never below the minimum.
        const int wrapped = heightForWidth(placed.width);
        const int height = std::max(wrapped > 0 ? wrapped : sizeHint().height(), minimumSizeHint().height());
        setGeometry(placed.left, placed.top, placed.width, height);
    }
    exec();
}

void KeyDialog::SetLanguageDependentText() {
    m_model.languageChanged();
    showModel();
}

QString KeyDialog::keyText() const {
    return m_txbKey->text();
}

void KeyDialog::setKeyText(const QString &text) {
    m_txbKey->setText(text);
}

bool KeyDialog::keyConcealed() const {
    return m_model.concealed();
}

void KeyDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // A language change in the application reaches here, and the model then gives the texts in the
    // new language.
    if (event->type() == QEvent::LanguageChange) SetLanguageDependentText();
}

void KeyDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A window system showing the dialog again (after minimising) is not a
    // new use of it.
    if (!event->spontaneous()) activate();
}

// Starts a use with the length limits, puts the cursor after the last character without selecting,
// and shows the fresh view.
void KeyDialog::activate() {
    m_model.activate({intMinKeyLength, intMaxKeyLength});
    m_txbKey->end(false);
    showModel();
}

void KeyDialog::keyChanged() {
    const QString text = m_txbKey->text();
    m_model.typed(CoreView(text));
    showModel();
}

void KeyDialog::showModel() {
    const KeyDialogView &v = m_model.view();
    setWindowTitle(ToQString(v.title));
    m_lblEntertheKey->setText(ToQString(v.prompt));
    m_txbKey->setAccessibleName(ToQString(v.keyFieldName));
    m_lblChecksumIs->setText(ToQString(v.countOrChecksum));
    // Always shown: the count or checksum stands at the prompt's right end whatever the view
    // holds.
    m_lblChecksumIs->setVisible(true);

    m_chkConcealChars->setText(ToQString(v.concealCaption));
    m_chkConcealChars->setChecked(v.concealed);
    m_chkConcealChars->setVisible(v.concealVisible);
    m_txbKey->setEchoMode(v.echo == KeyEcho::Masked ? QLineEdit::Password : QLineEdit::Normal);
    // Shortening the limit cuts the text, which comes back here through
    // keyChanged with the view of the shorter key.
    if (m_txbKey->maxLength() != v.maxLength) m_txbKey->setMaxLength(v.maxLength);

    m_lblKeyRefused->setText(ToQString(v.refusalText));
    m_lblKeyRefused->setVisible(!v.refusalText.empty());

    m_lblUseThisKey->setText(ToQString(v.question));
    m_cmdYes->setText(ToQString(v.yesCaption));
    m_cmdNo->setText(ToQString(v.noCaption));
    m_cmdCancel->setText(ToQString(v.cancelCaption));
    m_fraAddThisKey->setVisible(v.offered);
    m_lblUseThisKey->setVisible(v.offered);
    m_cmdYes->setVisible(v.offered);
    m_cmdNo->setVisible(v.offered);
    m_cmdCancel->setVisible(v.cancelVisible);

    // Taken from the model on every refresh, so after each action it agrees with the model's
    // answer.
    blnUseThisKey = m_model.useThisKey();
    // Focus moves only when the view asks for the key field; otherwise it stays where the user
    // left it.
    if (v.focus == KeyDialogFocus::KeyField) m_txbKey->setFocus(Qt::OtherFocusReason);
}

// Returning true swallows the event, so a refused key press or input-method commit never reaches
// the field; all others go on to QDialog.
bool KeyDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_txbKey) {
        if (event->type() == QEvent::KeyPress) {
            if (refuseTyped(static_cast<QKeyEvent *>(event)->text())) return true;
        } else if (event->type() == QEvent::InputMethod) {
            if (refuseTyped(static_cast<QInputMethodEvent *>(event)->commitString())) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// False lets the keystroke through; when the model answers with a message box, that box is shown
// and the keystroke is refused.
bool KeyDialog::refuseTyped(const QString &typed) {
    const std::optional<MessageBoxRequest> box = m_model.keystroke(CoreView(typed));
    if (!box) return false;
    ModelDialogs(m_dialogs, this).show(*box);
    return true;
}

void KeyDialog::concealClicked() {
    m_model.concealToggled(m_chkConcealChars->isChecked());
    showModel();
}

void KeyDialog::yesClicked() {
    // When the model does not close, the refreshed view shows its refusal or question and the
    // dialog stays open.
    if (!m_model.yes().close) {
        showModel();
        return;
    }
    // The field takes the model's key before accept, so keyText after exec returns the key the
    // model settled on.
    m_txbKey->setText(ToQString(m_model.key()));
    showModel();
    accept();
}

// No, Cancel and closing the window all end here, so the model hears leave before the dialog
// closes.
void KeyDialog::reject() {
    m_model.leave();
    showModel();
    QDialog::reject();
}

}  // namespace tessaline
