/*
 * Builds the modal enlarged text dialog and drives it from LargeTextboxModel. Edit runs Prepare,
 * which places the window over the main window, loads the model's text with the cursor at its
 * start and gives the text the focus, then runs exec, then returns the box's plain text. Every
 * input (a selection change, Copy, a language change) goes to the model first, and showView then
 * copies the model's view onto the widgets. The view is therefore the only source of the captions,
 * the read-only state and the Copy button's width.
 */
#include "desktop/qt/main/LargeTextbox.h"

#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/AltNeverTypes.h"
#include "desktop/qt/support/KeyGestures.h"
#include "desktop/qt/main/TextboxDrop.h"
#include "desktop/qt/support/Twips.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace tessaline {

namespace {

// Layout sizes in twips, turned into pixels by TwipsToPixels where they are used; the text size is
// in points.
constexpr int kMarginTwips = 105;
constexpr int kCloseWidthTwips = 1590;
constexpr int kButtonHeightTwips = 330;
constexpr double kTextPointSize = 9;


}  // namespace

LargeTextbox::LargeTextbox(LargeTextboxModel &model, QWidget *parent) : QDialog(parent), m_model(model) {
    setObjectName(QStringLiteral("LargeTextbox"));
    setModal(true);
    setMinimumSize(TwipsToPixels(kLargeTextboxMinWidth), TwipsToPixels(kLargeTextboxMinHeight));
    QPalette background = palette();
    // A blue window background around the white text box; setAutoFillBackground makes the dialog
    // paint that Window colour itself.
    background.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(background);
    setAutoFillBackground(true);

    txbText = new QPlainTextEdit(this);
    txbText->setObjectName(QStringLiteral("txbText"));
    txbText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The system's fixed-width font, so every character of the text takes the same width.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(kTextPointSize);
    txbText->setFont(fixed);
    // Base and text colours are set explicitly, so the box shows black on white whatever the
    // system palette.
    QPalette white = txbText->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    txbText->setPalette(white);

    cmdCopyToClipboard = new QPushButton(this);
    cmdCopyToClipboard->setObjectName(QStringLiteral("cmdCopyToClipboard"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Close shows as the button Return answers outside an editable text.
    cmdClose->setDefault(true);
    cmdClose->setMinimumWidth(TwipsToPixels(kCloseWidthTwips));
    // Both buttons share one minimum height; their widths are set separately, Close's here and
    // Copy's in showView from the model.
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
    connect(txbText, &QPlainTextEdit::selectionChanged, this, [this] {
        // The model only learns whether a selection exists; the selected text itself is read when
        // Copy is clicked.
        m_model.selectionChanged(txbText->textCursor().hasSelection());
        showView();
    });
    connect(cmdCopyToClipboard, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    WireKeyGestures(this, {[this](FocusedKind focused) { return m_model.returnPressed(focused); },
                           [] { return LargeTextboxModel::escapePressed(); }, {}, [this] { accept(); }, {}});
    AltNeverTypes();
    // Files are loaded in the main window only; here no address is dropped in.
    AcceptFileDrops(txbText);

    // The model's languageChanged runs before the first showView, so every caption is in the
    // current language from the start.
    SetLanguageDependentText();
}

void LargeTextbox::SetLanguageDependentText() {
    m_model.languageChanged();
    showView();
}

// The Copy button is at least as wide as the model asks, wider when the
// system font needs more.
void LargeTextbox::showView() {
    const LargeTextboxView &view = m_model.view();
    setWindowTitle(ToQString(view.title));
    cmdClose->setText(ToQString(view.closeCaption));
    txbText->setAccessibleName(ToQString(view.textBoxName));
    txbText->setReadOnly(view.readOnly);
    cmdCopyToClipboard->setText(ToQString(view.copyCaption));
    cmdCopyToClipboard->setMinimumWidth(TwipsToPixels(view.copyWidthTwips));
    // A new deselectSerial asks once for the selection to be dropped and the focus moved to Close.
    // Storing it means later refreshes do not repeat this: if the model goes from 3 to 4, one
    // showView clears the selection, and further calls with 4 leave it alone.
    if (view.deselectSerial != m_deselectSerial) {
        m_deselectSerial = view.deselectSerial;
        QTextCursor cursor = txbText->textCursor();
        cursor.clearSelection();
        txbText->setTextCursor(cursor);
        cmdClose->setFocus();
    }
}

void LargeTextbox::Prepare(QWidget *mainWindow) {
    // Without a main window the dialog keeps its previous position and size.
    if (mainWindow) {
        const WindowRect main{mainWindow->x(), mainWindow->y(), mainWindow->width(), mainWindow->height()};
        const WindowRect placed = PlacedOver(main, kLargeTextboxPlacement, kLayoutPixelsPerInch);
        move(placed.left, placed.top);
        resize(placed.width, placed.height);
    }
    // The text comes from the model on every Prepare, so what the box held when it last closed is
    // replaced.
    txbText->setPlainText(ToQString(m_model.view().text));
    txbText->moveCursor(QTextCursor::Start);
    showView();
    txbText->setFocus();
}

QString LargeTextbox::Edit(QWidget *mainWindow) {
    Prepare(mainWindow);
    // exec blocks in a nested event loop until the dialog closes. Close accepts and the close box
    // rejects, but the text is read and returned either way.
    exec();
    return Text();
}

QString LargeTextbox::Text() const { return txbText->toPlainText(); }

void LargeTextbox::CopyToClipboard() {
    const QTextCursor cursor = txbText->textCursor();
    // The fragment's plain text, not selectedText(), which separates lines
    // with U+2029 instead of line feeds.
    const QString selected = cursor.hasSelection() ? cursor.selection().toPlainText() : QString();
    const QString whole = txbText->toPlainText();
    // The model gets both the whole text and the selection, which is empty when nothing is
    // selected.
    m_model.cmdCopyToClipboardClicked(CoreView(whole), CoreView(selected));
    showView();
}

}  // namespace tessaline
