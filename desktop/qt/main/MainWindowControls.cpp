// The main window's controls, their arrangement, colours and fonts, and the
// wiring of their events; the behaviour is in MainWindow.cpp.
#include "desktop/qt/main/MainWindow.h"

#include "desktop/qt/main/AttachFilesPanel.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/OpenWebLink.h"
#include "desktop/qt/keys/QuickKeyPanel.h"
#include "desktop/qt/main/ReceivedFilesPanel.h"
#include "desktop/qt/support/AltNeverTypes.h"
#include "desktop/qt/support/KeyGestures.h"
#include "desktop/qt/main/TextboxDrop.h"
#include "desktop/qt/support/Twips.h"
#include "core/text/WebLink.h"
#include "desktop/qt/keys/KeyDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaline {

namespace {

// The clock's period for Clock_Tick. buildControls only creates and connects the timer; it does
// not start it.
constexpr int kClockInterval = 1000;  // milliseconds

// The design's window: client width, text box height, and the point sizes of
// its fonts.
constexpr int kWindowWidthTwips = 10965;
// Converted with TwipsToPixels and used as the text box's minimum height, so the box never shrinks
// below the design's height.
constexpr int kTextBoxHeightTwips = 1800;
// Applied through SizedFont: the window's general font uses this size, and the text box's
// fixed-width font uses the next one.
constexpr qreal kLabelPointSize = 9.75;
constexpr qreal kTextPointSize = 9;

// The window's background colour; its labels draw in white on it.
const QColor kWindowColour(128, 128, 255);
const QColor kOptionTextColour(Qt::yellow);

// Starts from the platform's own font of the given kind and changes only its point size, so the
// font family still follows the platform.
QFont SizedFont(QFontDatabase::SystemFont which, qreal points) {
    QFont font = QFontDatabase::systemFont(which);
    font.setPointSizeF(points);
    return font;
}

QPushButton *NewButton(const char *name, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLabel *NewLabel(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

// The window is built top to bottom: palette and font, then the rows of the vertical layout, then
// the size, the busy panel, the clock, the signal connections, the key gestures, the file drops
// and the tab order. The tab order comes last because it needs every control to exist.
void MainWindow::buildControls() {
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, kWindowColour);
    windowPalette.setColor(QPalette::WindowText, Qt::white);
    setPalette(windowPalette);
    // Without this the plain QWidget would not paint the Window colour set in its palette.
    setAutoFillBackground(true);
    // Set on the window, this font passes to every child that sets no font of its own.
    setFont(SizedFont(QFontDatabase::GeneralFont, kLabelPointSize));

    auto *top = new QVBoxLayout(this);

    // Mode options and language.
    auto *modeRow = new QHBoxLayout;
    m_optEncrypt = new QRadioButton(this);
    m_optEncrypt->setObjectName(QStringLiteral("optEncrypt"));
    m_optDecrypt = new QRadioButton(this);
    m_optDecrypt->setObjectName(QStringLiteral("optDecrypt"));
    // Each option overrides the white WindowText it would take from the window and draws in
    // yellow.
    for (QRadioButton *option : {m_optEncrypt, m_optDecrypt}) {
        QPalette optionPalette = option->palette();
        optionPalette.setColor(QPalette::WindowText, kOptionTextColour);
        option->setPalette(optionPalette);
        modeRow->addWidget(option);
    }
    // The group is exclusive, so checking one option unchecks the other, and each change emits
    // toggled from both buttons.
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_optEncrypt);
    modes->addButton(m_optDecrypt);
    // Checked before the toggled connections are made below, so building the window does not run
    // optEncrypt_Click.
    m_optEncrypt->setChecked(true);
    modeRow->addStretch();
    m_lblLanguage = NewLabel("lblLanguage", this);
    // The label's events pass through MainWindow::eventFilter before the label gets them.
    m_lblLanguage->installEventFilter(this);
    m_cboLanguage = new QComboBox(this);
    m_cboLanguage->setObjectName(QStringLiteral("cboLanguage"));
    // With the combo box as its buddy, the label's mnemonic moves the focus to the language list.
    m_lblLanguage->setBuddy(m_cboLanguage);
    modeRow->addWidget(m_lblLanguage);
    modeRow->addWidget(m_cboLanguage);
    top->addLayout(modeRow);

    m_txbText = new QPlainTextEdit(this);
    m_txbText->setObjectName(QStringLiteral("txbText"));
    m_txbText->setFont(SizedFont(QFontDatabase::FixedFont, kTextPointSize));
    // With the scroll bar always shown, the text area's width stays the same as the text grows
    // past one screen.
    m_txbText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txbText->setMinimumHeight(TwipsToPixels(kTextBoxHeightTwips));
    // Tab moves on to the buttons below, so that the whole window can be
    // worked by keyboard; a tab character can still be pasted.
    m_txbText->setTabChangesFocus(true);
    QPalette textPalette = m_txbText->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, Qt::black);
    m_txbText->setPalette(textPalette);
    // Stretch factor 1 makes the text box the only row that takes extra height when the window
    // grows.
    top->addWidget(m_txbText, 1);

    // The text box buttons. Load follows the mode; Save and Enlarge follow
    // the text box's content from the first clock tick on.
    m_frame4 = new QFrame(this);
    m_frame4->setObjectName(QStringLiteral("Frame4"));
    auto *textButtons = new QHBoxLayout(m_frame4);
    // Zero margins line the buttons up with the rows above and below.
    textButtons->setContentsMargins(0, 0, 0, 0);
    m_cmdClearTextbox = NewButton("cmdClearTextbox", m_frame4);
    m_cmdCopyFromClipboard = NewButton("cmdCopyFromClipboard", m_frame4);
    m_cmdLoadTextbox = NewButton("cmdLoadSaveTextbox0", m_frame4);
    m_cmdSaveTextbox = NewButton("cmdLoadSaveTextbox1", m_frame4);
    m_cmdEnlargeTextbox = NewButton("cmdEnlargeTextbox", m_frame4);
    for (QPushButton *button :
         {m_cmdClearTextbox, m_cmdCopyFromClipboard, m_cmdLoadTextbox, m_cmdSaveTextbox, m_cmdEnlargeTextbox})
        textButtons->addWidget(button);
    m_cmdSaveTextbox->setEnabled(false);
    m_cmdEnlargeTextbox->setEnabled(false);
    top->addWidget(m_frame4);

    auto *statusRow = new QHBoxLayout;
    m_lblTextbox = NewLabel("lblTextbox", this);
    m_lblClipboard = NewLabel("lblClipboard", this);
    m_lblClipboard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblClipboard->installEventFilter(this);
    statusRow->addWidget(m_lblTextbox);
    statusRow->addStretch();
    statusRow->addWidget(m_lblClipboard);
    top->addLayout(statusRow);

    // The key dialog must exist before the quick-key panel, which keeps a reference to it.
    m_keyDialog = new KeyDialog(m_dialogs, this);
    m_quickKey = new QuickKeyPanel(m_model.quickKey(), m_dialogs, *m_keyDialog, this);
    top->addWidget(m_quickKey);

    m_frame2 = new QFrame(this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    // Encrypt takes row 0 alone; Decrypt, Help and Quit share row 1. Column 0 has the stretch, so
    // the Encrypt and Decrypt column takes any extra width.
    auto *actions = new QGridLayout(m_frame2);
    actions->setContentsMargins(0, 0, 0, 0);
    m_cmdEncryptMessage = NewButton("cmdEncryptMessage", m_frame2);
    m_cmdDecryptMessage = NewButton("cmdDecryptMessage", m_frame2);
    m_cmdHelp = NewButton("cmdHelp", m_frame2);
    m_cmdQuit = NewButton("cmdQuit", m_frame2);
    actions->addWidget(m_cmdEncryptMessage, 0, 0);
    actions->addWidget(m_cmdDecryptMessage, 1, 0);
    actions->addWidget(m_cmdHelp, 1, 1);
    actions->addWidget(m_cmdQuit, 1, 2);
    actions->setColumnStretch(0, 1);
    top->addWidget(m_frame2);

    // The files to send in encrypt mode, the files received in decrypt
    // mode: one place below the buttons, one panel shown at a time.
    m_attachFiles = new AttachFilesPanel(m_model.attachFiles(), this);
    // Both panels go into the layout; which one is visible is left to the view.
    top->addWidget(m_attachFiles);
    m_receivedFiles = new ReceivedFilesPanel(m_model.receivedFiles(), this);
    top->addWidget(m_receivedFiles);

    auto *noticeRow = new QHBoxLayout;
    m_lblCopyright = NewLabel("lblCopyright", this);
    m_lblPublisher = NewLabel("lblPublisher", this);
    // The publisher label becomes a link that opens the publisher's web address through the
    // dialogs.
    MakeWebLinkLabel(m_lblPublisher, m_dialogs, ToQString(PublisherWebAddress()));
    noticeRow->addStretch();
    noticeRow->addWidget(m_lblCopyright);
    noticeRow->addWidget(m_lblPublisher);
    noticeRow->addStretch();
    top->addLayout(noticeRow);

    // The width comes from the design in twips; the height comes from the layout's size hint. This
    // works only because every row has been added by now.
    resize(TwipsToPixels(kWindowWidthTwips), sizeHint().height());
    // The busy panel is made after the window is sized and sits outside the layout, so it has no
    // effect on the window's size.
    buildBusyPanel();

    m_clock = new QTimer(this);
    m_clock->setInterval(kClockInterval);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::Clock_Tick);
    // The option that loses its check also emits toggled, with false. Testing on keeps each change
    // down to a single click handler.
    connect(m_optEncrypt, &QRadioButton::toggled, this, [this](bool on) { if (on) optEncrypt_Click(); });
    connect(m_optDecrypt, &QRadioButton::toggled, this, [this](bool on) { if (on) optDecrypt_Click(); });
    connect(m_txbText, &QPlainTextEdit::textChanged, this, &MainWindow::txbText_Change);
    // Each model action is followed by showView, so the window shows the view the action left
    // behind.
    connect(m_cmdClearTextbox, &QPushButton::clicked, this, [this] {
        m_model.cmdClearTextboxClicked();
        showView();
    });
    connect(m_cmdCopyFromClipboard, &QPushButton::clicked, this, [this] {
        m_model.cmdCopyFromClipboardClicked();
        showView();
    });
    // Index 0 loads and index 1 saves, matching the two buttons' object names.
    connect(m_cmdLoadTextbox, &QPushButton::clicked, this, [this] { cmdLoadSaveTextbox_Click(0); });
    connect(m_cmdSaveTextbox, &QPushButton::clicked, this, [this] { cmdLoadSaveTextbox_Click(1); });
    connect(m_cmdEnlargeTextbox, &QPushButton::clicked, this, &MainWindow::cmdEnlargeTextbox_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &MainWindow::cmdHelp_Click);
    connect(m_cmdEncryptMessage, &QPushButton::clicked, this, &MainWindow::cmdEncryptMessage_Click);
    connect(m_cmdDecryptMessage, &QPushButton::clicked, this, &MainWindow::cmdDecryptMessage_Click);
    // Quit goes through close(), so closeEvent lets the model refuse the close.
    connect(m_cmdQuit, &QPushButton::clicked, this, &QWidget::close);
    // activated is emitted only when the user picks an entry, not when code sets the current
    // index.
    connect(m_cboLanguage, &QComboBox::activated, this, &MainWindow::cboLanguage_Click);
    connect(m_quickKey, &QuickKeyPanel::focusRequested, this, &MainWindow::quickKeyChanged);
    // Return goes straight to the model. Escape goes through escapePressed, which also updates the
    // view. On F1 release the model gets the focused control, if there is one.
    WireKeyGestures(this, {&MainWindowModel::returnPressed, [this] { return escapePressed(); }, {}, {},
                           [this] { return MainWindowModel::f1Released(focusedControl()); }});
    AltNeverTypes();
    // The model decides whether a drop is accepted; once the files land, the model takes them and
    // the view is shown again.
    AcceptFileDrops(m_txbText, [this](const DroppedFiles &files) { return m_model.dropAccepted(files); },
                    [this](const DroppedFiles &files) {
                        m_model.filesDropped(files);
                        showView();
                    });
    // The text box's events also pass through MainWindow::eventFilter.
    m_txbText->installEventFilter(this);
    setTabOrder();
}

}  // namespace tessaline
