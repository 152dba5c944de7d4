// The main window's states: what each mode shows and enables, the text each
// mode keeps, the text box's limit, the status lines on the clock's tick, the
// focus after each action, and the language.
#include "tests/core/models/MainWindowFixture.h"

#include "core/message/StatusText.h"

#include <array>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

using MainWindowStates = MainWindowFixture;

TEST_F(MainWindowStates, EachModeShowsAndEnablesItsOwnControls) {
    struct Row {
        const char *name;
        // The switches are applied in order from the start-up state.
        std::vector<bool> switches;  // true: encrypt
        bool encrypt;
    };
    const Row rows[] = {
        {"start-up", {}, true},
        {"decrypt", {false}, false},
        {"decrypt, encrypt", {false, true}, true},
        {"decrypt twice", {false, false}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // Each switch clicks the matching option button; the ternary only chooses which one.
        for (const bool encrypt : row.switches) encrypt ? model().optEncryptClicked() : model().optDecryptClicked();
        EXPECT_EQ(view().encrypt, row.encrypt);
        // Decrypt mode makes the box read-only and turns off every button that would feed it. Only
        // Decrypt stays on.
        EXPECT_EQ(view().textReadOnly, !row.encrypt);
        EXPECT_EQ(view().copyFromClipboardEnabled, row.encrypt);
        EXPECT_EQ(view().loadEnabled, row.encrypt);
        EXPECT_EQ(view().encryptEnabled, row.encrypt);
        EXPECT_EQ(view().decryptEnabled, !row.encrypt);
        // Save and Enlarge wait for text in the box.
        EXPECT_FALSE(view().saveEnabled);
        EXPECT_FALSE(view().enlargeEnabled);
        // Changing modes never raises a box.
        EXPECT_TRUE(host.boxes.empty());
    }
}

TEST_F(MainWindowStates, EachModeKeepsItsTextAndChoosingTheShownModeSwapsNothing) {
    type(u"to be sent");
    model().optDecryptClicked();
    // Decrypt mode starts with its own empty text, not the encrypt text.
    EXPECT_EQ(model().text(), u"");
    type(u"received");
    // textSerial rises whenever the view must reload the text. Choosing the mode already shown
    // must leave it as it is.
    const auto serial = view().textSerial;
    model().optDecryptClicked();
    EXPECT_EQ(view().textSerial, serial);
    EXPECT_EQ(model().text(), u"received");
    model().optEncryptClicked();
    EXPECT_EQ(model().text(), u"to be sent");
    // Switching to the other mode loads that mode's kept text, so the serial rises.
    EXPECT_GT(view().textSerial, serial);
    // Encrypt mode puts the caret behind the text that came back.
    EXPECT_EQ(view().caret, TextCaret::End);
    model().optEncryptClicked();
    EXPECT_EQ(model().text(), u"to be sent");
    model().optDecryptClicked();
    EXPECT_EQ(model().text(), u"received");
}

// One character too many is the one just typed, in front of the caret; more
// was pasted, and the text keeps its beginning. Each time the limit's box
// says so once.
TEST_F(MainWindowStates, TheTextBoxLimitCutsWhatWasTypedOrPasted) {
    // full is exactly the limit and nearlyFull one below it. The rows add one character, or a
    // pair, to reach one over.
    const std::u16string full(kMaxMessageSize, u'a');
    const std::u16string nearlyFull(kMaxMessageSize - 1, u'a');
    struct Row {
        const char *name;
        std::u16string text;
        // caret is the UTF-16 index after the edit. position and count are in UTF-16 units.
        std::ptrdiff_t caret;
        std::ptrdiff_t position;  // of the cut
        std::ptrdiff_t count;
    };
    // "typed in the middle" has 100 'a', 'b', then 40,860 'a', with the caret at 101, so the 'b'
    // at 100 goes. The emoji is a surrogate pair at 7 and 8, with the caret at 9, so both units
    // go. "pasted" keeps the first 40,960 and cuts 9,040.
    const Row rows[] = {
        {"typed in the middle", full.substr(0, 100) + u"b" + full.substr(100), 101, 100, 1},
        {"typed at the start", u"b" + full, 0, 0, 1},
        {"typed outside the BMP", full.substr(0, 7) + u"\U0001F600" + full.substr(7), 9, 7, 2},
        {"Return, which the record holds as CR LF", nearlyFull.substr(0, 9) + u"\n" + nearlyFull.substr(9), 10, 9, 1},
        {"pasted 50,000", std::u16string(50000, u'c'), 50000, kMaxMessageSize, 50000 - kMaxMessageSize},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        host.boxes.clear();
        // textChanged returns the cut for the view to apply, and the model already holds the
        // shortened text.
        const TextLimitCut cut = model().textChanged(row.text, row.caret);
        EXPECT_TRUE(cut.needed);
        EXPECT_EQ(cut.position, row.position);
        EXPECT_EQ(cut.count, row.count);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.last(), (MessageBoxRequest{u"The message cannot exceed 40,960 bytes.", u"Message too large",
                                                  DialogIcon::Information, DialogButtons::Ok}));
        std::u16string expected = row.text;
        expected.erase(static_cast<std::size_t>(row.position), static_cast<std::size_t>(row.count));
        EXPECT_EQ(model().text(), expected);
    }
    host.boxes.clear();
    // Text exactly at the limit needs no cut and raises no box, whatever the caret.
    EXPECT_FALSE(model().textChanged(full, 3).needed);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MainWindowStates, TheClockTickUpdatesBothStatusLinesAndTheButtonsThatNeedText) {
    struct Row {
        std::size_t n;
        std::u16string_view textbox;
        std::u16string_view clipboard;
    };
    // An empty clipboard has its own sentence, one byte takes the singular, and thousands are
    // grouped with commas.
    const Row rows[] = {
        {0, u"Textbox has 0 characters.", u"The clipboard is empty."},
        {1, u"Textbox has 1 character.", u"Clipboard has 1 byte."},
        {2, u"Textbox has 2 characters.", u"Clipboard has 2 bytes."},
        {32000, u"Textbox has 32,000 characters.", u"Clipboard has 32,000 bytes."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.n);
        type(std::u16string(row.n, u'x'));
        clipboard.text.assign(row.n, u'y');
        // clipboardChanged only marks the clipboard for reading; the read and both statuses come
        // on the tick.
        model().clipboardChanged();
        model().clockTicked();
        EXPECT_EQ(view().textboxStatus, row.textbox);
        EXPECT_EQ(view().clipboardStatus, row.clipboard);
        // Clear, Save and Enlarge follow the text box on each tick and turn on once it holds any
        // text.
        EXPECT_EQ(view().clearEnabled, row.n > 0);
        EXPECT_EQ(view().saveEnabled, row.n > 0);
        EXPECT_EQ(view().enlargeEnabled, row.n > 0);
    }
    // Line breaks count as the record holds them.
    type(u"one\ntwo");
    model().clockTicked();
    // "one\ntwo" is 7 UTF-16 units, but the LF counts as CR LF, so the status says 8.
    EXPECT_EQ(view().textboxStatus, u"Textbox has 8 characters.");
}

// The clipboard is read when it changed, not on every tick, and a lasting
// failure is reported once, again only after a successful read.
TEST_F(MainWindowStates, TheClipboardIsReadOnChangeAndALastingFailureReportedOnce) {
    clipboard.text = u"abc";
    model().clipboardChanged();
    model().clockTicked();
    // reads is sampled after the first tick has done its read, so the loop below must add none.
    const int reads = clipboard.reads;
    for (int i = 0; i < 5; ++i) model().clockTicked();
    EXPECT_EQ(clipboard.reads, reads);
    EXPECT_EQ(view().clipboardStatus, u"Clipboard has 3 bytes.");

    clipboard.failReads = true;
    model().clipboardChanged();
    // Reads keep failing over three ticks, yet only one box appears and the clipboard status is
    // blank.
    for (int i = 0; i < 3; ++i) model().clockTicked();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last(), (MessageBoxRequest{u"held by another program", GetProgramText(entries::kErrorTitle),
                                              DialogIcon::Exclamation, DialogButtons::Ok}));
    EXPECT_EQ(view().clipboardStatus, u"");

    clipboard.failReads = false;
    // The next tick reads again without a new change, since the last read failed, and the status
    // comes back.
    model().clockTicked();
    EXPECT_EQ(view().clipboardStatus, u"Clipboard has 3 bytes.");
    clipboard.failReads = true;
    // The label click asks for a read as a change does. The read fails again, and because a read
    // succeeded in between, the failure gets a second box.
    model().lblClipboardClicked();
    model().clockTicked();
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(MainWindowStates, FocusGoesToTheKeyUntilThereIsOneThenToTheModesButton) {
    struct Row {
        const char *name;
        bool withKey;
        bool encrypt;
        MainFocus focus;
    };
    const Row rows[] = {
        {"no key, encrypt", false, true, MainFocus::QuickKey},
        {"no key, decrypt", false, false, MainFocus::QuickKey},
        {"key, encrypt", true, true, MainFocus::EncryptButton},
        {"key, decrypt", true, false, MainFocus::DecryptButton},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // The focus is decided by whether a key is set at the moment the mode is chosen.
        setKey(row.withKey ? kKey : u"");
        row.encrypt ? model().optEncryptClicked() : model().optDecryptClicked();
        EXPECT_EQ(view().focus, row.focus);
        // Every action that ends by setting the focus sets it the same way.
        const auto serial = view().focusSerial;
        model().cmdLoadTextboxClicked();  // cancelled
        // focusSerial rises even when the focus target is unchanged, so the view applies it again
        // after each action.
        EXPECT_GT(view().focusSerial, serial);
        EXPECT_EQ(view().focus, row.focus);
    }
}

// Nothing is focused or read from the clipboard before the window is on the
// screen, and the clipboard, which may take a while, not before it is drawn.
TEST_F(MainWindowStates, StartupRunsItsStepsInOrder) {
    // A fresh model, not the fixture's, so start-up can be watched from its first step.
    MainWindowModel early(routines(), clipboard, host);
    RecordingShell shell(settings());
    const int readBefore = clipboard.reads;
    // Each recorded step gets the focus serial, the clipboard reads since start and the completed
    // flag, taken when the shell records it.
    shell.note = [&] {
        return " focus " + std::to_string(early.view().focusSerial) + " reads " +
               std::to_string(clipboard.reads - readBefore) +
               (early.startupCompleted() ? " completed" : "");
    };
    ASSERT_TRUE(early.startup(shell));
    const std::string caption = "caption " + ToUtf8(CurrentProgramIdentity().windowCaption());
    // Caption, view, window and clock come before any focus. The second view step comes only once
    // start-up has completed and the focus is set. No step reads the clipboard.
    EXPECT_EQ(shell.steps, (std::vector<std::string>{
                               caption + " focus 0 reads 0",
                               "view focus 0 reads 0",
                               "window focus 0 reads 0",
                               "clock focus 0 reads 0",
                               "view focus 1 reads 0 completed",
                               "after drawn focus 1 reads 0 completed",
                           }));
    EXPECT_TRUE(early.view().clipboardStatus.empty());
    // Only drawing the window lets the clipboard be read; its step shows the first read and a
    // filled status.
    shell.draw();
    EXPECT_EQ(shell.steps.back(), "view focus 1 reads 1 completed");
    EXPECT_FALSE(early.view().clipboardStatus.empty());
}

TEST_F(MainWindowStates, TheLanguageChangesEveryCaptionAndIsKeptForTheNextStart) {
    const auto expectCaptions = [this](int language) {
        EXPECT_EQ(CurrentLanguage(), language);
        EXPECT_EQ(view().language, language);
        const MainWindowCaptions &c = view().captions;
        // Each caption must equal the text entry it is paired with, in the language then current.
        const std::pair<const std::u16string *, int> captions[] = {
            {&c.optEncrypt, 1},         {&c.optDecrypt, 2},     {&c.lblLanguage, 187},
            {&c.cmdClearTextbox, 6},    {&c.cmdCopyFromClipboard, 7}, {&c.cmdLoadTextbox, 8},
            {&c.cmdSaveTextbox, 9},     {&c.cmdEnlargeTextbox, 10},   {&c.cmdEncryptMessage, 24},
            {&c.cmdDecryptMessage, 25}, {&c.cmdHelp, 28},             {&c.cmdQuit, 36}};
        for (const auto &[caption, entry] : captions) EXPECT_EQ(*caption, GetProgramText(entry)) << entry;
        // English buttons use 10 points and German 8, but only the Clear and Attach buttons follow
        // that size. The controls listed after them keep fixed sizes.
        EXPECT_EQ(c.buttonPoints, language == kLanguageEnglish ? 10.0 : 8.0);
        for (const MainControl button : {MainControl::ClearButton, MainControl::AttachButton})
            EXPECT_EQ(c.pointsOf(button), c.buttonPoints);
        for (const MainControl button : {MainControl::HideShowKey, MainControl::ClearKey})
            EXPECT_EQ(c.pointsOf(button), 8.0);
        for (const MainControl button : {MainControl::EncryptButton, MainControl::DecryptButton, MainControl::QuickKey,
                                         MainControl::HelpButton, MainControl::QuitButton})
            EXPECT_EQ(c.pointsOf(button), 10.0);
        // German's longer encrypt caption wraps beside a wider decrypt option.
        const ModeOptionPlaces places = c.optionPlaces;
        // Each language has its own fixed set of option widths and decrypt left edge.
        EXPECT_EQ((std::array{places.encryptWidth, places.decryptLeft, places.decryptWidth}),
                  (language == kLanguageEnglish ? std::array{3375, 3500, 4500} : std::array{2750, 2800, 5500}));
        ASSERT_EQ(c.languages.size(), 2u);
        EXPECT_EQ(c.languages[1].data, kLanguageGerman);
        // The status for an empty box is kTextboxCharacters with every '2' turned into '0'. This
        // ties the expected text to the table's own wording in either language.
        std::u16string zero = GetProgramText(entries::kTextboxCharacters);
        for (char16_t &ch : zero)
            if (ch == u'2') ch = u'0';
        EXPECT_EQ(view().textboxStatus, zero);
    };
    expectCaptions(kLanguageEnglish);
    const auto serial = view().languageSerial;
    model().languageChosen(kLanguageGerman);
    expectCaptions(kLanguageGerman);
    // The language serial rises so the view applies the new captions.
    EXPECT_GT(view().languageSerial, serial);

    restart();
    // German survives restart because languageChosen saved it.
    expectCaptions(kLanguageGerman);
    // Here the double-click takes German back to English.
    model().lblLanguageDoubleClicked();
    expectCaptions(kLanguageEnglish);

    // A change made elsewhere is applied once; the same language again
    // changes nothing.
    SetCurrentLanguage(kLanguageGerman);
    // languageChangedElsewhere applies German once. The second call and choosing German again
    // leave the serial alone.
    model().languageChangedElsewhere();
    expectCaptions(kLanguageGerman);
    const auto applied = view().languageSerial;
    model().languageChangedElsewhere();
    model().languageChosen(kLanguageGerman);
    EXPECT_EQ(view().languageSerial, applied);

    // Only a choice in the window is saved.
    restart();
    // The last choice made in the window was the double-click to English. The change made
    // elsewhere was applied but not saved, so a restart comes back in English.
    expectCaptions(kLanguageEnglish);
}

}  // namespace
