#include "frmKeyboardWithDisplay.h"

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
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

#include "Caption.h"
#include "CoreStrings.h"
#include "Dialogs.h"
#include "ProgramText.h"
#include "ReturnPressesButton.h"
#include "Twips.h"
#include "Windows1252.h"
#include "core/text/Entries.h"

namespace tessaline {

namespace {

// Where the dialog sits below the main window's top edge, and the margin the
// key field and the question keep from the dialog's edges.
constexpr int kTopBelowMainWindowTwips = 4340;
constexpr int kMarginTwips = 250;
constexpr int kTopMarginTwips = 90;
constexpr int kKeyFieldHeightTwips = 360;

constexpr qreal kFontPoints = 9.75;
const QColor kTeal(0, 192, 192);
const QColor kLabelText(Qt::white);

// These would be read as markup or quoting by the places a key is pasted from
// or into, so they cannot be typed; a key that holds them by pasting is still
// a key like any other.
constexpr char16_t kUntypeable[] = {u'&', u'<', u'>', u'\u00AB', u'\u00BB'};

bool isUntypeable(QChar ch) {
    return std::find(std::begin(kUntypeable), std::end(kUntypeable), ch.unicode()) != std::end(kUntypeable);
}

bool containsUntypeable(const QString &typed) {
    return std::any_of(typed.begin(), typed.end(), isUntypeable);
}

// A character that shows nothing (a zero-width space pasted with the key, a
// lone combining mark) is named by its code so that the user can find it.
QString visibleList(const QString &characters) {
    QStringList shown;
    for (char32_t cp : CodePoints(characters)) {
        const QString ch = QString::fromUcs4(&cp, 1);
        const bool printable = QChar::isPrint(cp) && !QChar::isSpace(cp) &&
                               QChar::category(cp) != QChar::Mark_NonSpacing;
        shown << (printable ? ch
                            : QStringLiteral("U+%1").arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0')).toUpper());
    }
    return shown.join(QLatin1Char(' '));
}

QString countText(qsizetype n) {
    return QString::number(n) + QLatin1Char(' ') + GetText(n == 1 ? entries::kCharacter : entries::kCharacters);
}

QLabel *whiteLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

frmKeyboardWithDisplay::frmKeyboardWithDisplay(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("frmKeyboardWithDisplay"));
    setModal(true);
    setSizeGripEnabled(false);

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kFontPoints);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, kLabelText);
    setPalette(pal);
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
    m_txbKey->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: rgb(204, 228, 255); color: black;"
                       " lineedit-password-character: 42; }"));
    m_txbKey->setMaxLength(intMaxKeyLength);
    m_txbKey->installEventFilter(this);

    m_chkConcealChars = new QCheckBox(this);
    m_chkConcealChars->setObjectName(QStringLiteral("chkConcealChars"));

    m_lblKeyRefused = whiteLabel(QStringLiteral("lblKeyRefused"), this);
    m_lblKeyRefused->setWordWrap(true);
    m_lblKeyRefused->setTextFormat(Qt::PlainText);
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
    // Return answers Yes once the question is asked, or presses the button
    // that has the focus. Before the key is admissible Yes is hidden and
    // Return does nothing, so a half-typed key is neither taken nor lost.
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
    const int margin = TwipsToPixels(kMarginTwips);
    layout->setContentsMargins(margin, TwipsToPixels(kTopMarginTwips), margin, margin);
    layout->addLayout(promptLine);
    layout->addWidget(m_txbKey);
    layout->addLayout(row);

    connect(m_txbKey, &QLineEdit::textChanged, this, &frmKeyboardWithDisplay::keyChanged);
    connect(m_chkConcealChars, &QCheckBox::clicked, this, &frmKeyboardWithDisplay::concealClicked);
    connect(m_cmdYes, &QPushButton::clicked, this, &frmKeyboardWithDisplay::yesClicked);
    connect(m_cmdNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    ReturnPressesFocusedButton(this);

    SetLanguageDependentText();
}

void frmKeyboardWithDisplay::KeyboardWithDisplay(QWidget *mainWindow) {
    if (mainWindow != nullptr) {
        // Client area over client area: both windows carry the same frame, so
        // their outer edges line up as well.
        const QRect main = mainWindow->geometry();
        const int wrapped = heightForWidth(main.width());
        const int height = std::max(wrapped > 0 ? wrapped : sizeHint().height(), minimumSizeHint().height());
        setGeometry(main.x(), main.y() + TwipsToPixels(kTopBelowMainWindowTwips), main.width(), height);
    }
    exec();
}

void frmKeyboardWithDisplay::SetLanguageDependentText() {
    setWindowTitle(GetText(entries::kEnterTheKey) + QLatin1Char(' ') + GetText(entries::kNotSaved));
    m_txbKey->setAccessibleName(GetPlainText(entries::kEnterTheKey));
    m_chkConcealChars->setText(GetText(entries::kConceal));
    m_lblUseThisKey->setText(GetText(entries::kUseThisKey));
    m_cmdYes->setText(GetText(entries::kYes));
    m_cmdNo->setText(GetText(entries::kNo));
    m_cmdCancel->setText(GetText(entries::kCancel));
    keyChanged();
}

QString frmKeyboardWithDisplay::keyText() const {
    return m_txbKey->text();
}

void frmKeyboardWithDisplay::setKeyText(const QString &text) {
    m_txbKey->setText(text);
}

bool frmKeyboardWithDisplay::keyConcealed() const {
    return m_chkConcealChars->isChecked();
}

void frmKeyboardWithDisplay::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) SetLanguageDependentText();
}

void frmKeyboardWithDisplay::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A window system showing the dialog again (after minimising) is not a
    // new use of it.
    if (!event->spontaneous()) activate();
}

void frmKeyboardWithDisplay::activate() {
    m_cmdCancel->setVisible(true);
    m_chkConcealChars->setVisible(true);
    m_txbKey->setEchoMode(m_chkConcealChars->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    m_txbKey->setMaxLength(intMaxKeyLength);
    SetLanguageDependentText();
    m_txbKey->end(false);
    blnUseThisKey = false;
    m_txbKey->setFocus(Qt::OtherFocusReason);
}

void frmKeyboardWithDisplay::keyChanged() {
    const QString text = m_txbKey->text();
    const QString reduced = ReducedKey(text);
    // A key with characters the engine cannot receive would reach it as "?"
    // and so be a weaker, different key than the one typed: it is never
    // offered for use, whatever its length. Its shortness is the count's
    // business, so only the other refusals are asked for here.
    const KeyRefusalResult refusal = KeyRefusal(NormaliseQuickKey(text), KeyPurpose::Checksum);
    const QString unusable = refusal.reason == KeyRefusalReason::Unmappable ? ToQString(refusal.characters) : QString();
    const bool offer = !refusal.refused() && KeyIsAdmissible(text, intMinKeyLength);

    m_fraAddThisKey->setVisible(offer);
    m_lblUseThisKey->setVisible(offer);
    m_cmdYes->setVisible(offer);
    m_cmdNo->setVisible(offer);
    m_cmdCancel->setVisible(!offer);

    m_lblKeyRefused->setText(unusable.isEmpty() ? QString()
                                                : GetText(entries::kKeyUnmappable).arg(visibleList(unusable)));
    m_lblKeyRefused->setVisible(!unusable.isEmpty());

    m_lblChecksumIs->setVisible(true);
    if (offer) {
        intKeyChecksum = KeyChecksum(reduced, &strKeyDigest);
        m_lblChecksumIs->setText(GetText(entries::kChecksum) + QLatin1Char(' ') + QString::number(intKeyChecksum));
    } else {
        m_lblChecksumIs->setText(countText(CodePoints(reduced).size()));
    }
    SetKeyPrompt();
}

void frmKeyboardWithDisplay::SetKeyPrompt() {
    m_lblEntertheKey->setText(GetText(entries::kEnterTheKey) + QStringLiteral(" (") + GetText(entries::kKeyRule) +
                              QStringLiteral("):"));
}

bool frmKeyboardWithDisplay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_txbKey) {
        if (event->type() == QEvent::KeyPress) {
            if (refuseTyped(static_cast<QKeyEvent *>(event)->text())) return true;
        } else if (event->type() == QEvent::InputMethod) {
            if (refuseTyped(static_cast<QInputMethodEvent *>(event)->commitString())) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmKeyboardWithDisplay::refuseTyped(const QString &typed) {
    if (!containsUntypeable(typed)) return false;
    m_dialogs.messageBox(this, GetText(entries::kCannotBeTyped), GetText(entries::kMessageTitle), DialogIcon::Information,
                         DialogButtons::Ok);
    return true;
}

void frmKeyboardWithDisplay::concealClicked() {
    m_txbKey->setEchoMode(m_chkConcealChars->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    m_txbKey->setFocus(Qt::OtherFocusReason);
}

void frmKeyboardWithDisplay::yesClicked() {
    m_txbKey->setText(NormaliseQuickKey(m_txbKey->text()));
    blnUseThisKey = true;
    accept();
}

}  // namespace tessaline
