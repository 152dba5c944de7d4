#include "frmLargeTextbox.h"

#include "Caption.h"
#include "ProgramText.h"
#include "ReturnPressesButton.h"
#include "TextboxDrop.h"
#include "Twips.h"
#include "core/text/Entries.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace tessaline {

namespace {

// Placement relative to the main window, and the smallest size.
constexpr int kTopBelowMainTwips = 1400;
constexpr int kShorterThanMainTwips = 400;
constexpr int kMinWidthTwips = 9000;
constexpr int kMinHeightTwips = 2000;
constexpr int kMarginTwips = 105;

// The Copy button is as wide as its longest caption needs in each language
// (wider, never narrower, when the system font needs more).
constexpr int kCopyAllWidthTwips[] = {2500, 3500};
constexpr int kCopySelectionWidthTwips[] = {3750, 5700};
constexpr int kCloseWidthTwips = 1590;
constexpr int kButtonHeightTwips = 330;
constexpr double kTextPointSize = 9;

// Clipboard managers keep no history of data carrying this mark. A decrypted
// message is plaintext the user meant to read, not to keep in such a history.
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");
const QByteArray kSecret = QByteArrayLiteral("secret");

}  // namespace

frmLargeTextbox::frmLargeTextbox(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLargeTextbox"));
    setWindowTitle(QStringLiteral("Textbox"));
    setModal(true);
    setMinimumSize(TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(background);
    setAutoFillBackground(true);

    txbText = new QPlainTextEdit(this);
    txbText->setObjectName(QStringLiteral("txbText"));
    txbText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(kTextPointSize);
    txbText->setFont(fixed);
    QPalette white = txbText->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    txbText->setPalette(white);

    cmdCopyToClipboard = new QPushButton(this);
    cmdCopyToClipboard->setObjectName(QStringLiteral("cmdCopyToClipboard"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Return presses the button that has the focus, else Close; in the text
    // box it starts a new line while the text can be edited.
    cmdClose->setDefault(true);
    cmdClose->setMinimumWidth(TwipsToPixels(kCloseWidthTwips));
    for (QPushButton *button : {cmdCopyToClipboard, cmdClose})
        button->setMinimumHeight(TwipsToPixels(kButtonHeightTwips));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCopyToClipboard);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    const int margin = TwipsToPixels(kMarginTwips);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(txbText, 1);
    layout->addLayout(buttons);

    // The caption follows the selection however it is made, with the mouse or
    // with the keyboard.
    connect(txbText, &QPlainTextEdit::selectionChanged, this, [this] { SetCopyButtonCaption(); });
    connect(cmdCopyToClipboard, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    ReturnPressesFocusedButton(this);
    // Files are loaded in the main window only; here no address is dropped in.
    AcceptFileDrops(txbText);

    SetLanguageDependentText();
}

void frmLargeTextbox::SetLanguageDependentText() {
    cmdClose->setText(GetText(entries::kClose));
    txbText->setAccessibleName(GetPlainText(entries::kTextBoxName));
    SetCopyButtonCaption();
}

void frmLargeTextbox::Prepare(QWidget *mainWindow, const QString &text, bool decryptMode) {
    if (mainWindow) {
        move(mainWindow->x(), mainWindow->y() + TwipsToPixels(kTopBelowMainTwips));
        resize(mainWindow->width(), mainWindow->height() - TwipsToPixels(kShorterThanMainTwips));
    }
    m_decryptMode = decryptMode;
    txbText->setPlainText(text);
    txbText->moveCursor(QTextCursor::Start);
    txbText->setReadOnly(decryptMode);
    SetCopyButtonCaption();
    txbText->setFocus();
}

QString frmLargeTextbox::Edit(QWidget *mainWindow, const QString &text, bool decryptMode) {
    Prepare(mainWindow, text, decryptMode);
    exec();
    return Text();
}

QString frmLargeTextbox::Text() const { return txbText->toPlainText(); }

void frmLargeTextbox::SetCopyButtonCaption() {
    const bool selection = txbText->textCursor().hasSelection();
    const int language = CurrentLanguage() == kLanguageGerman ? 1 : 0;
    cmdCopyToClipboard->setText(GetText(selection ? entries::kCopySelection : entries::kCopyAll));
    cmdCopyToClipboard->setMinimumWidth(
        TwipsToPixels(selection ? kCopySelectionWidthTwips[language] : kCopyAllWidthTwips[language]));
}

void frmLargeTextbox::CopyToClipboard() {
    QTextCursor cursor = txbText->textCursor();
    auto *data = new QMimeData;
    // The fragment's plain text, not selectedText(), which separates lines
    // with U+2029 instead of line feeds.
    data->setText(cursor.hasSelection() ? cursor.selection().toPlainText() : txbText->toPlainText());
    if (m_decryptMode) data->setData(kPasswordManagerHint, kSecret);
    QGuiApplication::clipboard()->setMimeData(data);

    cursor.clearSelection();
    txbText->setTextCursor(cursor);
    SetCopyButtonCaption();
    cmdClose->setFocus();
}

}  // namespace tessaline
