// What the main window's model decides about the person's gestures, for
// every front-end alike: where the focus goes after each action, what Ctrl+Z
// brings back, the Tab order, the chosen file across a change of language or
// mode, and the received files of one message after another.
#include "tests/core/models/MainWindowFixture.h"

#include "core/models/KeyDialogModel.h"
#include "core/text/Caption.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace tessaline {
namespace {

class MainWindowGestures : public MainWindowFixture {
protected:
    std::u16string put(std::u16string_view name, std::string_view bytes) {
        const std::u16string path = pathOf(name);
        const std::string utf8 = ToUtf8(path);
        std::ofstream(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), std::ios::binary) << bytes;
        return path;
    }
    // A message of the test's key on the clipboard, carrying files.
    void messageOnClipboard(std::u16string_view text, std::span<const AttachedFile> files) {
        const EncryptOutcome outcome = routines().EncryptMessage(text, kKey, {}, files);
        ASSERT_TRUE(outcome.succeeded);
        clipboard.text.assign(outcome.messageText.begin(), outcome.messageText.end());
        model().clipboardChanged();
    }
    void decrypt() {
        if (model().cmdDecryptMessageClicked() && !model().decryptionFinished(model().runDecryption()))
            model().decryptionShown();
    }
    std::vector<std::u16string> receivedNames() {
        std::vector<std::u16string> names;
        for (const ReceivedFileRow &row : model().receivedFiles().view().rows)
            if (row.filled) names.push_back(row.name);
        return names;
    }
};

// Every action ends with the focus on a control: where typing goes on after
// Clear and after the enlarged box, else on the Key button while no key is
// set and on the mode's button once one is.
TEST_F(MainWindowGestures, TheFocusAfterEveryAction) {
    struct Row {
        const char *name;
        bool withKey;
        bool encrypt;
        std::function<void()> action;
        MainControl focus;
    };
    const Row rows[] = {
        {"Clear, encrypt mode", true, true, [this] { model().cmdClearTextboxClicked(); }, MainControl::TextBox},
        {"Clear, encrypt mode, no key", false, true, [this] { model().cmdClearTextboxClicked(); },
         MainControl::TextBox},
        {"Clear, decrypt mode", true, false, [this] { model().cmdClearTextboxClicked(); },
         MainControl::DecryptButton},
        {"Copy from clipboard", true, true, [this] { model().cmdCopyFromClipboardClicked(); },
         MainControl::EncryptButton},
        {"Load cancelled", true, true, [this] { model().cmdLoadTextboxClicked(); }, MainControl::EncryptButton},
        {"Load cancelled, no key", false, true, [this] { model().cmdLoadTextboxClicked(); },
         MainControl::QuickKey},
        {"Load", true, true,
         [this] {
             host.fileNames = {put(u"in.txt", "loaded")};
             model().cmdLoadTextboxClicked();
         },
         MainControl::EncryptButton},
        {"a dropped file", true, true, [this] { model().filesDropped(std::vector{put(u"in.txt", "dropped")}); },
         MainControl::EncryptButton},
        {"Save", true, true,
         [this] {
             host.fileNames = {pathOf(u"out.txt")};
             model().cmdSaveTextboxClicked();
         },
         MainControl::EncryptButton},
        {"Encrypt", true, true, [this] { model().cmdEncryptMessageClicked(); }, MainControl::EncryptButton},
        {"Encrypt, no key", false, true, [this] { model().cmdEncryptMessageClicked(); },
         MainControl::QuickKey},
        {"Decrypt, the success box closed", true, false,
         [this] {
             messageOnClipboard(u"hello", {});
             decrypt();
         },
         MainControl::DecryptButton},
        {"Decrypt, nothing found", true, false,
         [this] {
             clipboard.text = u"no message here";
             decrypt();
         },
         MainControl::DecryptButton},
        {"the enlarged box closed", true, true,
         [this] {
             ASSERT_TRUE(model().cmdEnlargeTextboxClicked());
             model().largeTextboxClosed(u"edited");
         },
         MainControl::TextBox},
        {"a key set", true, true, [this] { setKey(kKey); }, MainControl::EncryptButton},
        {"the key cleared", false, false, [this] { setKey(u""); }, MainControl::QuickKey},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        setKey(row.withKey ? kKey : u"");
        type(u"Dear Ann");
        row.encrypt ? model().optEncryptClicked() : model().optDecryptClicked();
        clipboard.text = u"from the clipboard";
        model().clipboardChanged();
        host.boxes.clear();
        const auto serial = view().focusSerial;
        row.action();
        EXPECT_GT(view().focusSerial, serial);
        EXPECT_EQ(view().focus, row.focus);
    }
}

// Ctrl+Z brings back the text that Clear, Copy, Load or a drop replaced, and
// a second Ctrl+Z the replacement; once the person has typed, the text box's
// own undo is asked first.
TEST_F(MainWindowGestures, UndoBringsBackAReplacedText) {
    struct Row {
        const char *name;
        std::function<void()> replace;
        std::u16string replacement;
    };
    const Row rows[] = {
        {"Clear", [this] { model().cmdClearTextboxClicked(); }, u""},
        {"Copy from clipboard", [this] { model().cmdCopyFromClipboardClicked(); }, u"from the clipboard"},
        {"Load",
         [this] {
             host.fileNames = {put(u"in.txt", "from the file")};
             model().cmdLoadTextboxClicked();
         },
         u"from the file"},
        {"a dropped file", [this] { model().filesDropped(std::vector{put(u"in.txt", "from the file")}); },
         u"from the file"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        clipboard.text = u"from the clipboard";
        model().clipboardChanged();
        EXPECT_FALSE(model().undoPressed()) << "nothing replaced yet";
        type(u"Dear Ann");
        row.replace();
        ASSERT_EQ(model().text(), row.replacement);

        auto serial = view().textSerial;
        EXPECT_TRUE(model().undoPressed());
        EXPECT_EQ(model().text(), u"Dear Ann");
        EXPECT_GT(view().textSerial, serial);
        EXPECT_EQ(view().caret, TextCaret::End);
        serial = view().textSerial;
        EXPECT_TRUE(model().undoPressed());
        EXPECT_EQ(model().text(), row.replacement);
        EXPECT_TRUE(model().undoPressed());
        EXPECT_EQ(model().text(), u"Dear Ann");

        // Typed since: the text box undoes its typing; back at the restored
        // text, the model's undo applies again.
        type(u"Dear Ann!");
        EXPECT_FALSE(model().undoPressed());
        type(u"Dear Ann");
        EXPECT_TRUE(model().undoPressed());
        EXPECT_EQ(model().text(), row.replacement);
        EXPECT_TRUE(host.boxes.empty());
    }
}

// Decrypt mode's text is not the person's to edit, and each mode keeps its
// own text: the replaced text of one is not undone into the other.
TEST_F(MainWindowGestures, UndoStaysInItsMode) {
    type(u"Dear Ann");
    model().cmdClearTextboxClicked();
    model().optDecryptClicked();
    EXPECT_FALSE(model().undoPressed());
    model().optEncryptClicked();
    EXPECT_TRUE(model().undoPressed());
    EXPECT_EQ(model().text(), u"Dear Ann");
}

// Tab reaches every control once, the window's parts included, in the order
// of the window from top to bottom.
TEST_F(MainWindowGestures, TheTabOrderNamesEveryControlOnce) {
    const std::vector<MainControl> &order = MainWindowModel::tabOrder();
    const std::set<MainControl> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), order.size());
    EXPECT_EQ(order.size(), static_cast<std::size_t>(MainControl::SaveReceivedFile3));
    EXPECT_EQ(std::count(order.begin(), order.end(), MainControl::KeyField), 0);
    const auto at = [&](MainControl c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    EXPECT_LT(at(MainControl::TextBox), at(MainControl::ClearButton));
    EXPECT_LT(at(MainControl::EnlargeButton), at(MainControl::QuickKey));
    EXPECT_LT(at(MainControl::QuitButton), at(MainControl::AttachButton));
}

// Return and Escape in each window, as both front-ends wire them: a focused
// button is pressed everywhere; the key dialog's Return answers Yes only once
// the key can be used; the enlarged box's Return is a new line only where
// the text can be edited; the help window closes on Escape and leaves Return
// to its read-only text; the main window leaves Escape alone but for a
// running decryption (below).
TEST_F(MainWindowGestures, ReturnAndEscapeInEachWindow) {
    using enum FocusedKind;
    using enum KeyGesture;
    KeyDialogModel dialog;
    dialog.activate();
    LargeTextboxModel &large = model().largeTextbox();
    struct Row {
        const char *name;
        std::function<void()> setUp;
        std::function<KeyGesture(FocusedKind)> returnPressed;
        KeyGesture escapePressed;
        KeyGesture onButton, inTextBox, elsewhere, escape;
    };
    const auto dialogReturn = [&](FocusedKind f) { return dialog.returnPressed(f); };
    const auto largeReturn = [&](FocusedKind f) { return large.returnPressed(f); };
    const Row rows[] = {
        {"key dialog, key too short", [&] { dialog.typed(u"short"); }, dialogReturn, KeyDialogModel::escapePressed(),
         PressFocusedButton, Nothing, Nothing, Close},
        {"key dialog, key usable", [&] { dialog.typed(kKey); }, dialogReturn, KeyDialogModel::escapePressed(),
         PressFocusedButton, Accept, Accept, Close},
        {"enlarged box, encrypt mode", [&] { large.opened(false, {}); }, largeReturn,
         LargeTextboxModel::escapePressed(), PressFocusedButton, ToControl, Close, Close},
        {"enlarged box, decrypt mode", [&] { large.opened(true, {}); }, largeReturn,
         LargeTextboxModel::escapePressed(), PressFocusedButton, Close, Close, Close},
        {"help window", [] {}, &HelpWindowModel::returnPressed, HelpWindowModel::escapePressed(), PressFocusedButton,
         ToControl, ToControl, Close},
        {"main window", [] {}, &MainWindowModel::returnPressed, model().escapePressed(), PressFocusedButton,
         ToControl, Nothing, Nothing},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.setUp();
        EXPECT_EQ(row.returnPressed(Button), row.onButton);
        EXPECT_EQ(row.returnPressed(TextBox), row.inTextBox);
        EXPECT_EQ(row.returnPressed(Other), row.elsewhere);
        EXPECT_EQ(row.escapePressed, row.escape);
    }
}

// F1 released on the Help button presses it, which opens the help; on any
// other control, or with none focused, it is the control's as ever.
TEST_F(MainWindowGestures, F1OpensTheHelpFromTheHelpButtonOnly) {
    for (const MainControl control : MainWindowModel::tabOrder()) {
        SCOPED_TRACE(static_cast<int>(control));
        EXPECT_EQ(MainWindowModel::f1Released(control), control == MainControl::HelpButton
                                                            ? KeyGesture::PressFocusedButton
                                                            : KeyGesture::ToControl);
    }
    EXPECT_EQ(MainWindowModel::f1Released(MainControl::KeyField), KeyGesture::ToControl);
    EXPECT_EQ(MainWindowModel::f1Released(std::nullopt), KeyGesture::ToControl);
}

// The file chosen in the list stays chosen while the list is shown again in
// another language or after a look at decrypt mode, and Remove (or Delete)
// takes that one.
TEST_F(MainWindowGestures, TheChosenFileSurvivesLanguageAndMode) {
    struct Row {
        const char *name;
        std::function<void()> between;
    };
    const Row rows[] = {
        {"nothing", [] {}},
        {"German", [this] { model().languageChosen(kLanguageGerman); }},
        {"the language label's double click", [this] { model().lblLanguageDoubleClicked(); }},
        {"decrypt mode and back",
         [this] {
             model().optDecryptClicked();
             model().optEncryptClicked();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        AttachFilesPanelModel &files = model().attachFiles();
        host.fileNames = {put(u"first.txt", "1"), put(u"second.txt", "2")};
        files.cmdAttachFileClicked();
        files.cmdAttachFileClicked();
        files.rowChosen(0);
        row.between();
        EXPECT_EQ(files.view().selected, 0);
        files.deleteKeyPressed();
        ASSERT_EQ(files.files().size(), 1u);
        EXPECT_EQ(files.files()[0].name, u"second.txt");
        SetCurrentLanguage(kLanguageEnglish);
    }
}

// The window's parts follow its mode and language: the files to attach in
// encrypt mode, the files received in decrypt mode, each in the language
// chosen.
TEST_F(MainWindowGestures, ThePartsFollowModeAndLanguage) {
    EXPECT_TRUE(model().attachFiles().view().visible);
    model().optDecryptClicked();
    EXPECT_FALSE(model().attachFiles().view().visible);
    model().languageChosen(kLanguageGerman);
    EXPECT_EQ(model().attachFiles().view().attachCaption, GetProgramText(entries::kAttachFileCaption));
    EXPECT_EQ(model().quickKey().view().keyCaption, GetProgramText(entries::kKey));
    EXPECT_EQ(model().largeTextbox().view().closeCaption, GetProgramText(entries::kClose));
    EXPECT_EQ(model().receivedFiles().view().saveCaption, GetPlainProgramText(entries::kSaveFileCaption));
    model().languageChosen(kLanguageEnglish);
    EXPECT_EQ(model().quickKey().view().keyCaption, GetProgramText(entries::kKey));
}

// A new decryption shows only the new message's files: the rows of the last
// one are emptied when it starts, also when it then finds nothing.
TEST_F(MainWindowGestures, ReceivedFilesAreThoseOfTheLastMessageOnly) {
    setKey(kKey);
    model().optDecryptClicked();
    const AttachedFile two[] = {{u"a.txt", "a", 1, true}, {u"b.txt", "bb", 2, true}};
    messageOnClipboard(u"with files", two);
    decrypt();
    EXPECT_EQ(receivedNames(), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
    EXPECT_TRUE(model().receivedFiles().view().visible);

    struct Row {
        const char *name;
        std::function<void()> next;
    };
    const Row rows[] = {
        {"a message without files", [this] { messageOnClipboard(u"none", {}); }},
        {"no message at all",
         [this] {
             clipboard.text = u"just a mail";
             model().clipboardChanged();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        messageOnClipboard(u"with files", two);
        decrypt();
        ASSERT_EQ(receivedNames().size(), 2u);
        row.next();
        decrypt();
        EXPECT_TRUE(receivedNames().empty());
        EXPECT_FALSE(model().receivedFiles().view().visible);
    }
    const AttachedFile one[] = {{u"c.txt", "c", 1, true}};
    messageOnClipboard(u"one file", one);
    decrypt();
    EXPECT_EQ(receivedNames(), std::vector<std::u16string>{u"c.txt"});
}


// The Decrypt sequence as both front-ends run it, with each gesture the
// person can make while the decryption runs. The decryption is run here
// after the gestures, on the test's thread, so that a cancel has always come
// before it; that a cancel during it stops it is the routines' to show.
TEST_F(MainWindowGestures, WhatEachGestureDoesWhileADecryptionRuns) {
    enum class Gesture { BusyDelay, Esc, Cancel, Close };
    using enum Gesture;
    struct Row {
        const char *name;
        std::vector<Gesture> gestures;
        bool busy;           // the panel and the busy pointer show
        bool cancelled;      // nothing of the decryption is shown
        bool closes;         // decryptionFinished says the window closes
    };
    const Row rows[] = {
        {"nothing", {}, false, false, false},
        {"a moment passes", {BusyDelay}, true, false, false},
        {"Esc at once", {Esc}, false, true, false},
        {"Esc on the panel", {BusyDelay, Esc}, true, true, false},
        {"the panel's Cancel", {BusyDelay, Cancel}, true, true, false},
        {"Cancel twice, then Esc", {BusyDelay, Cancel, Cancel, Esc}, true, true, false},
        {"a close request", {Close}, false, true, true},
        {"a close request on the panel", {BusyDelay, Close}, true, true, true},
        {"Esc, then a close request", {Esc, Close}, false, true, true},
        {"a close request, then Cancel", {BusyDelay, Close, Cancel}, true, true, true},
    };
    setKey(kKey);
    model().optDecryptClicked();
    const AttachedFile first[] = {{u"a.txt", "a", 1, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        messageOnClipboard(u"the first message", first);
        decrypt();
        messageOnClipboard(u"the second message", {});
        host.boxes.clear();
        const std::u16string status = view().textboxStatus;

        ASSERT_TRUE(model().cmdDecryptMessageClicked());
        EXPECT_TRUE(model().decrypting());
        EXPECT_FALSE(view().controlsEnabled);
        EXPECT_FALSE(view().quitEnabled);
        EXPECT_FALSE(view().busy);
        for (const Gesture gesture : row.gestures) {
            switch (gesture) {
            case BusyDelay: model().busyDelayPassed(); break;
            case Esc: EXPECT_EQ(model().escapePressed(), KeyGesture::Nothing); break;
            case Cancel: model().cmdCancelDecryptionClicked(); break;
            case Close: EXPECT_FALSE(model().closeRequested()); break;
            }
        }
        EXPECT_EQ(view().busy, row.busy);
        EXPECT_EQ(view().quitEnabled, row.busy);
        if (row.busy) {
            EXPECT_EQ(view().focus, MainControl::CancelDecryption);
        }

        EXPECT_EQ(model().decryptionFinished(model().runDecryption()), row.closes);
        EXPECT_FALSE(model().decrypting());
        EXPECT_TRUE(view().controlsEnabled);
        EXPECT_TRUE(view().quitEnabled);
        EXPECT_FALSE(view().busy);
        // The box comes only once the window shows the new text.
        EXPECT_TRUE(host.boxes.empty());
        if (!row.closes) model().decryptionShown();
        if (row.cancelled) {
            EXPECT_EQ(model().text(), u"the first message");
            EXPECT_EQ(receivedNames(), std::vector<std::u16string>{u"a.txt"});
            EXPECT_EQ(view().textboxStatus, status);
            EXPECT_TRUE(host.boxes.empty());
        } else {
            EXPECT_EQ(model().text(), u"the second message");
            EXPECT_TRUE(receivedNames().empty());
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, GetProgramText(entries::kDecrypted));
        }
        if (row.closes) {
            // The window is gone; the next row starts a program of its own.
            restart();
            setKey(kKey);
            model().optDecryptClicked();
        } else {
            EXPECT_EQ(view().focus, MainControl::DecryptButton);
        }
    }
}

// Without a decryption, Esc, the panel's Cancel and the busy moment change
// nothing, and a close request closes the window at once.
TEST_F(MainWindowGestures, WithoutADecryptionACloseRequestClosesAtOnce) {
    model().busyDelayPassed();
    model().cmdCancelDecryptionClicked();
    EXPECT_EQ(model().escapePressed(), KeyGesture::Nothing);
    EXPECT_FALSE(view().busy);
    EXPECT_TRUE(view().controlsEnabled);
    EXPECT_TRUE(model().closeRequested());
}

}  // namespace
}  // namespace tessaline
