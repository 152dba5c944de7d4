// The main window's Load, Save and Enlarge: the file dialogs they ask for,
// what reaches the text box and the file, and the message for every way a
// file can fail, through files in a folder of the test's own.
#include "tests/core/models/MainWindowFixture.h"

#include "core/models/FileLoadBox.h"
#include "core/platform/FilePath.h"
#include "core/platform/SystemError.h"
#include "tests/core/platform/OrdinaryUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace tessaline;

namespace {

class MainWindowFiles : public MainWindowFixture {
protected:
    std::u16string put(std::u16string_view name, std::string_view bytes) {
        const std::u16string path = pathOf(name);
        std::ofstream(std::filesystem::path(std::u8string(reinterpret_cast<const char8_t *>(ToUtf8(path).c_str()))),
                      std::ios::binary)
            << bytes;
        return path;
    }
    std::string contentsOf(std::u16string_view path) {
        std::ifstream in(std::filesystem::path(std::u8string(reinterpret_cast<const char8_t *>(ToUtf8(path).c_str()))),
                         std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// A row per way a load ends: the message (none when empty), its title and
// icon, and the text box afterwards. The open dialog is asked first, titled
// and starting in the window's folder.
TEST_F(MainWindowFiles, LoadEndsAsTheFileDeserves) {
    const std::u16string longName(61, u'n');
    struct Row {
        const char *name;
        std::u16string file;  // empty: the dialog is cancelled
        std::u16string message;
        std::u16string title;
        DialogIcon icon;
        std::u16string text;
    };
    const std::u16string caption = u"Load file into textbox";
    const std::u16string letter = put(u"letter.txt", "\r\nDear Ann,\r\nall well.\r\n");
    const std::u16string lf = put(u"lf.txt", "one\ntwo\n");
    const std::u16string empty = put(u"empty.txt", "");
    const std::u16string escape = put(u"escape.txt", "a\x1B");
    const std::u16string longEscape = put(longName, "a\x1B");
    const std::u16string big = put(u"big.txt", std::string(40961, 'x'));
    const std::u16string exact = put(u"exact.txt", std::string(40960, 'x'));
    const std::u16string missing = pathOf(u"gone.txt");
    const Row rows[] = {
        {"cancelled", u"", u"", u"", DialogIcon::None, u"before"},
        {"a letter", letter, u"", u"", DialogIcon::None, u"Dear Ann,\r\nall well."},
        {"LF line ends", lf, u"", u"", DialogIcon::None, u"one\r\ntwo"},
        {"exactly the maximum", exact, u"", u"", DialogIcon::None, std::u16string(40960, u'x')},
        {"empty", empty, empty + u"\r\nThe file is empty.", u"Notice", DialogIcon::Exclamation, u"before"},
        {"not plain text", escape, escape + u" is not a plain text file.", caption, DialogIcon::Exclamation,
         u"before"},
        {"a long name on a line of its own", longEscape, longEscape + u" \r\nis not a plain text file.", caption,
         DialogIcon::Exclamation, u"before"},
        {"too large", big,
         big + u" is too large: 40,961 bytes (41 KB)\r\n\r\nThe maximum is 40,960 bytes (40 KB).",
         u"Message too large", DialogIcon::Exclamation, u"before"},
        {"missing", missing, u"The file does not exist or cannot be opened.", caption, DialogIcon::Exclamation,
         u"before"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        type(u"before");
        host.boxes.clear();
        host.fileDialogs.clear();
        host.fileNames = {row.file};
        const auto focus = view().focusSerial;
        model().cmdLoadTextboxClicked();
        ASSERT_EQ(host.fileDialogs.size(), 1u);
        EXPECT_EQ(host.fileDialogs[0], (FileDialogRequest{FileDialogKind::Open, GetProgramText(entries::kOpenFileTitle), folder(), u""}));
        EXPECT_EQ(model().text(), row.text);
        if (row.message.empty()) {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_GT(view().focusSerial, focus);
            continue;
        }
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.last(), (MessageBoxRequest{row.message, row.title, row.icon, DialogButtons::Ok}));
    }
}

// Load and Save of the text box each start where the last file chosen
// through them was, for the run; a cancelled dialog moves nothing.
TEST_F(MainWindowFiles, LoadAndSaveStartWhereTheirLastFileWas) {
    const std::u16string letters = folder() + u"/letters";
    const std::u16string drafts = folder() + u"/drafts";
    type(u"a text to save");
    struct Step {
        const char *name;
        void (MainWindowModel::*click)();
        std::u16string chosen;  // empty: cancelled
        std::u16string start;
    };
    const Step steps[] = {
        {"Load, first", &MainWindowModel::cmdLoadTextboxClicked, letters + u"/a.txt", folder()},
        {"Save keeps its own folder", &MainWindowModel::cmdSaveTextboxClicked, drafts + u"/b.txt", folder()},
        {"Load, cancelled", &MainWindowModel::cmdLoadTextboxClicked, u"", letters},
        {"Load again", &MainWindowModel::cmdLoadTextboxClicked, folder() + u"/c.txt", letters},
        {"Save again", &MainWindowModel::cmdSaveTextboxClicked, u"", drafts},
        {"Load back in the first folder", &MainWindowModel::cmdLoadTextboxClicked, u"", folder()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        host.fileDialogs.clear();
        host.fileNames = {step.chosen};
        (model().*step.click)();
        ASSERT_EQ(host.fileDialogs.size(), 1u);
        EXPECT_EQ(host.fileDialogs[0].folder, step.start);
    }
}

// The boxes for the loads that no ordinary file in a test's folder can end
// in (nothing readable, a read error after the checks), and the exact length
// at which a file name takes a line of its own.
TEST_F(MainWindowFiles, LoadBoxesForEveryRefusal) {
    using R = TextFileLoadResult;
    const std::u16string caption = u"Load file into textbox";
    const std::u16string name59 = u"/" + std::u16string(58, u'n');
    const std::u16string name60 = name59 + u'n';
    struct Row {
        const char *name;
        R result;
        std::u16string file;
        std::u16string error;
        FileLoadBox box;
    };
    const Row rows[] = {
        {"a name of 59 characters stays on the line", R::NotPlainText, name59, u"",
         {name59 + u" is not a plain text file.", caption}},
        {"one more and it takes a line of its own", R::NotPlainText, name60, u"",
         {name60 + u" \r\nis not a plain text file.", caption}},
        {"nothing readable", R::NothingReadable, u"/a.txt", u"", {u"Nothing could be read from the file.", caption}},
        {"read error", R::ReadError, u"/a.txt", u"Input/output error",
         {u"The file could not be read: Input/output error", caption}},
        {"empty", R::Empty, u"/a.txt", u"", {u"/a.txt\r\nThe file is empty.", u"Notice"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const FileLoadBox box = FileLoadRefusal(TextFileLoad{row.result, {}, 0, row.error}, row.file);
        EXPECT_EQ(box.text, row.box.text);
        EXPECT_EQ(box.title, row.box.title);
    }
}

TEST_F(MainWindowFiles, ADroppedFileLoadsAsLoadWouldWhileLoadIsEnabled) {
    const std::u16string letter = put(u"letter.txt", "Dear Ann,\r\nall well.\r\n");
    type(u"kept");
    model().optDecryptClicked();
    type(u"decrypted");
    model().filesDropped(std::vector{letter});
    EXPECT_EQ(model().text(), u"decrypted");
    model().optEncryptClicked();
    model().filesDropped(std::vector{letter});
    EXPECT_EQ(model().text(), u"Dear Ann,\r\nall well.");
    EXPECT_TRUE(host.fileDialogs.empty());
    EXPECT_TRUE(host.boxes.empty());

    // Several files, or a folder, are no text to load: nothing changes and
    // nothing is said.
    type(u"kept again");
    const std::u16string other = put(u"other.txt", "other");
    for (const std::vector<std::u16string> &drop :
         {std::vector{letter, other}, std::vector{pathOf(u"")}, std::vector<std::u16string>{}}) {
        EXPECT_FALSE(model().dropAccepted(drop));
        model().filesDropped(drop);
    }
    EXPECT_TRUE(model().dropAccepted(std::vector{other}));
    EXPECT_EQ(model().text(), u"kept again");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MainWindowFiles, SaveWritesTheTextWithCrLfAndSaysWhatWentWrong) {
    // An empty text box asks for no file.
    model().cmdSaveTextboxClicked();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last(), (MessageBoxRequest{u"The textbox is empty.", u"", DialogIcon::Exclamation, DialogButtons::Ok}));
    EXPECT_TRUE(host.fileDialogs.empty());

    // Cancelled: nothing written, the focus set again.
    host.boxes.clear();
    type(u"Dear Ann,\nall well.");
    auto focus = view().focusSerial;
    model().cmdSaveTextboxClicked();
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(host.fileDialogs[0].title, GetProgramText(entries::kSaveFileTitle));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_GT(view().focusSerial, focus);

    const std::u16string out = pathOf(u"out.txt");
    host.fileNames = {out};
    model().cmdSaveTextboxClicked();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(contentsOf(out), "Dear Ann,\r\nall well.\r\n");
    // Loading it again gives the same text.
    host.fileNames = {out};
    model().cmdLoadTextboxClicked();
    EXPECT_EQ(model().text(), u"Dear Ann,\r\nall well.");

    const std::u16string nowhere = pathOf(u"no-such-folder/out.txt");
    host.fileNames = {nowhere};
    focus = view().focusSerial;
    model().cmdSaveTextboxClicked();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last().title, GetProgramText(entries::kErrorTitle));
    EXPECT_EQ(host.last().icon, DialogIcon::Exclamation);
    // The file as the person knows it, then the system's reason.
    std::u16string named = nowhere;
#ifdef _WIN32
    std::replace(named.begin(), named.end(), u'/', u'\\');
#endif
    const std::u16string lead = u"The file " + named + u" could not be saved: ";
    EXPECT_TRUE(host.last().text.starts_with(lead)) << ToUtf8(host.last().text);
    EXPECT_GT(host.last().text.size(), lead.size());
    EXPECT_GT(view().focusSerial, focus);
}

// A file the person may not write is neither replaced nor changed, though
// its folder would allow a new file in its place; the box gives the system's
// reason. On POSIX the person is an ordinary user (nobody, when the tests run
// as root).
TEST_F(MainWindowFiles, SaveLeavesAFileThePersonMayNotWriteAlone) {
    type(u"Dear Ann,");
    const std::u16string out = put(u"read-only.txt", "kept");
    const std::filesystem::path file = FilePath(out);
    const auto save = [&] {
        host.fileNames = {out};
        model().cmdSaveTextboxClicked();
        return host.boxes.empty() ? std::string() : ToUtf8(host.last().text);
    };
#ifdef _WIN32
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::optional<std::string> said = save();
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    const std::u16string reason = SystemErrorText(ERROR_ACCESS_DENIED);
    std::u16string named = out;
    std::replace(named.begin(), named.end(), u'/', u'\\');
#else
    if (::geteuid() == 0) {
        const OrdinaryUser person = TheOrdinaryUser();
        ASSERT_EQ(::chown(file.parent_path().c_str(), person.uid, person.gid), 0);
        ASSERT_EQ(::chown(file.c_str(), person.uid, person.gid), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::optional<std::string> said = RunAsOrdinaryUser(save);
    const std::u16string reason = SystemErrorText(EACCES);
    const std::u16string &named = out;
#endif
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(FromUtf8(*said), u"The file " + named + u" could not be saved: " + reason);
    EXPECT_EQ(contentsOf(out), "kept");
}

TEST_F(MainWindowFiles, EnlargeOpensOverTextAndHandsEditsBackWithinTheLimit) {
    EXPECT_FALSE(model().cmdEnlargeTextboxClicked());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last(), (MessageBoxRequest{u"The textbox is empty.", u"", DialogIcon::Exclamation, DialogButtons::Ok}));

    host.boxes.clear();
    type(std::u16string(40960, u'a'));
    ASSERT_TRUE(model().cmdEnlargeTextboxClicked());
    EXPECT_EQ(model().largeTextbox().view().text, model().text());
    const auto text = view().textSerial;
    const auto caret = view().caretSerial;
    model().largeTextboxClosed(std::u16string(40960, u'a') + u"bc");
    EXPECT_EQ(model().text(), std::u16string(40960, u'a'));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last().title, u"Message too large");
    EXPECT_GT(view().textSerial, text);
    EXPECT_GT(view().caretSerial, caret);
    EXPECT_EQ(view().caret, TextCaret::Start);

    // Unchanged: the text box is not set again, but the caret goes to the start.
    const auto unchanged = view().textSerial;
    model().largeTextboxClosed(model().text());
    EXPECT_EQ(view().textSerial, unchanged);
    EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
