// The main window's model over the real engine library and text table, with
// a scripted clipboard and a scripted dialog host that records every request
// and answers from a script.
#pragma once

#include "core/models/KeyDialogModel.h"
#include "core/models/MainWindowModel.h"
#include "core/models/MainWindowShell.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tessaline {

// A failing comparison names the box in words.
inline void PrintTo(const MessageBoxRequest &box, std::ostream *out) {
    *out << "box \"" << ToUtf8(box.text) << "\" titled \"" << ToUtf8(box.title) << "\", icon "
         << static_cast<int>(box.icon) << ", buttons " << static_cast<int>(box.buttons);
}

inline void PrintTo(const FileDialogRequest &dialog, std::ostream *out) {
    *out << (dialog.kind == FileDialogKind::Open ? "open" : "save") << " dialog \"" << ToUtf8(dialog.title)
         << "\" in \"" << ToUtf8(dialog.folder) << "\" offering \"" << ToUtf8(dialog.suggestedName) << '"';
}

class ScriptedHost final : public DialogHost {
public:
    std::vector<MessageBoxRequest> boxes;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<DialogAnswer> answers;      // then Ok, or Yes without an Ok button
    std::deque<std::u16string> fileNames;  // then cancelled

    DialogAnswer show(const MessageBoxRequest &request) override {
        boxes.push_back(request);
        if (answers.empty()) return request.buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Yes;
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::u16string chooseFile(const FileDialogRequest &request) override {
        fileDialogs.push_back(request);
        if (fileNames.empty()) return {};
        std::u16string name = std::move(fileNames.front());
        fileNames.pop_front();
        return name;
    }
    const MessageBoxRequest &last() const { return boxes.back(); }
};

// A main window that records the steps of start-up as the model calls them;
// the window is drawn when the test says so.
class RecordingShell final : public MainWindowShell {
public:
    explicit RecordingShell(LanguageSettingPlace place) : m_place(std::move(place)) {}

    std::vector<std::string> steps;
    std::function<void()> drawn;
    // What each step also records of the model, when set.
    std::function<std::string()> note;

    LanguageSettingPlace settingsPlace(const ProgramIdentity &identity) const override {
        EXPECT_FALSE(identity.productCode.empty()) << "the settings asked for before the identity was formed";
        return m_place;
    }
    void showCaption(std::u16string_view caption) override { record("caption " + ToUtf8(caption)); }
    void showView() override { record("view"); }
    void showWindow() override { record("window"); }
    void startClock() override { record("clock"); }
    void afterDrawn(std::function<void()> then) override {
        record("after drawn");
        drawn = std::move(then);
    }
    void draw() {
        if (drawn) std::exchange(drawn, nullptr)();
    }

private:
    void record(std::string step) { steps.push_back(note ? step + note() : step); }

    LanguageSettingPlace m_place;
};

class ScriptedClipboard final : public ClipboardAccess {
public:
    std::u16string text;
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;

    bool readText(std::u16string &out, ClipboardFailure &failure) override {
        ++reads;
        if (failReads) {
            failure = {false, u"held by another program"};
            return false;
        }
        out = text;
        return true;
    }
    bool writeText(std::u16string_view in, ClipboardFailure &failure) override {
        if (failWrites) {
            failure = {false, u"refused"};
            return false;
        }
        text = in;
        secret = false;
        return true;
    }
    bool writeSecretText(std::u16string_view in, ClipboardFailure &failure) override {
        const bool written = writeText(in, failure);
        secret = written;
        return written;
    }
    bool secret = false;  // the last text written was marked secret
};

inline const std::u16string kKey = u"Correct Horse Battery Staple";
inline const std::u16string kOtherKey = u"Another Horse Battery Staple";

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadProgramText().loaded());
        s_routines = new MessageRoutines;
    }
    static void TearDownTestSuite() {
        delete s_routines;
        s_routines = nullptr;
    }

    void SetUp() override {
        SetCurrentLanguage(kLanguageEnglish);
        m_model = std::make_unique<MainWindowModel>(*s_routines, clipboard, host);
        m_model->setFileFolder(FolderText());
        start();
    }
    void TearDown() override {
        m_model.reset();
        SetCurrentLanguage(kLanguageEnglish);
    }

    // Start-up as the window runs it, the window shown at its end.
    void start() {
        m_shell = std::make_unique<RecordingShell>(settings());
        ASSERT_TRUE(model().startup(*m_shell));
        m_shell->draw();
        host.boxes.clear();
    }
    // A second start of the program, with the settings of the first.
    void restart() {
        m_model = std::make_unique<MainWindowModel>(*s_routines, clipboard, host);
        start();
    }

    MainWindowModel &model() { return *m_model; }
    const MainWindowView &view() { return m_model->view(); }
    // A settings key of the test's own: on Windows the settings are the
    // registry's, which no folder keeps apart.
    LanguageSettingPlace settings() const {
        const std::u16string name = m_folder.path().filename().u16string();
        return {u"Software\\Tessaline Tests\\" + name, FolderText()};
    }
    // A path in the test's own folder.
    std::u16string pathOf(std::u16string_view name) const { return FolderText() + u"/" + std::u16string(name); }
    // Where the window's file dialogs start.
    std::u16string folder() const { return FolderText(); }

    // What the person types: the text box's whole content with the caret at
    // its end.
    void type(std::u16string_view text) { model().textChanged(text, static_cast<std::ptrdiff_t>(text.size())); }

    // The quick key, set through the key dialog as the Key button sets it,
    // or cleared (empty) as Clear clears it.
    void setKey(std::u16string_view key) {
        QuickKeyPanelModel &quickKey = model().quickKey();
        if (key.empty()) {
            if (quickKey.clear()) quickKey.clearAnswered(DialogAnswer::Yes);
        } else {
            KeyDialogModel dialog;
            dialog.activate();
            dialog.typed(key);
            dialog.yes();
            quickKey.keyDialogClosed(dialog);
        }
        model().quickKeyChanged();
    }

    static MessageRoutines &routines() { return *s_routines; }

    ScriptedHost host;
    ScriptedClipboard clipboard;

private:
    std::u16string FolderText() const {
        const std::u8string utf8 = m_folder.path().u8string();
        return FromUtf8(std::string(utf8.begin(), utf8.end()));
    }

    TemporaryFolder m_folder;
    std::unique_ptr<MainWindowModel> m_model;
    std::unique_ptr<RecordingShell> m_shell;
    static inline MessageRoutines *s_routines = nullptr;
};

}  // namespace tessaline
