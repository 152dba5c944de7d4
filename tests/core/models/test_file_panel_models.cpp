// The attachment panels' models: received files fill their rows and are
// saved under a safe name; files to send are attached, refused, listed and
// removed, in the window's words.
#include "tests/core/models/MainWindowFixture.h"

#include "core/models/AttachFilesPanelModel.h"
#include "core/models/ReceivedFilesPanelModel.h"
#include "core/files/SafeFileName.h"
#include "core/platform/FilePath.h"
#include "core/text/Caption.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tessaline;

namespace {

// Adds helpers over MainWindowFixture that write, read and build files, so the panels' saves and
// attachments are checked against real bytes on disk rather than against what the model says it
// did.
class FilePanels : public MainWindowFixture {
protected:
    // Goes through std::u8string so std::filesystem::path takes the bytes as UTF-8 on every
    // platform; built from a plain std::string, Windows would read them in its narrow code page,
    // and names with é, ä or € would not reach the right file.
    static std::filesystem::path fsPath(std::u16string_view path) {
        const std::string utf8 = ToUtf8(path);
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    }
    // Writes in binary mode, so no line endings are translated and the file's size equals
    // bytes.size(); the returned full path is what tests put in host.fileNames for the next file
    // dialog to hand back.
    std::u16string put(std::u16string_view name, std::string_view bytes) {
        const std::u16string path = pathOf(name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(fsPath(path), std::ios::binary) << bytes;
        return path;
    }
    // Reads the whole file in binary; a file that cannot be opened reads as an empty string, so a
    // failed save shows as a contents mismatch rather than a crash.
    static std::string contentsOf(std::u16string_view path) {
        std::ifstream in(fsPath(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Size is taken from the contents, so each case states only a name and bytes; pass read as
    // false for a file whose contents never arrived, as "cut.txt" below.
    static AttachedFile received(std::u16string name, std::string contents, bool read = true) {
        const auto size = static_cast<std::int64_t>(contents.size());
        return {std::move(name), std::move(contents), size, read};
    }
};

TEST_F(FilePanels, ReceivedFilesFillTheirRowsAndEmptyTheOthers) {
    ReceivedFilesPanelModel panel(host);
    // Decrypt mode is on before any file arrives, so the hidden panel here is hidden for want of
    // files alone.
    panel.setDecryptMode(true);
    EXPECT_FALSE(panel.view().visible);

    const AttachedFile first[] = {received(u"a.txt", "a"), received(u"b.bin", "bb"), received(u"c", "ccc")};
    panel.receive(first);
    EXPECT_TRUE(panel.view().visible);
    EXPECT_TRUE(panel.view().rows[2].shown);
    // Two files, the first of 2048 bytes; a third whose contents never came.
    // The sender's control characters show as escapes, and the file keeps
    // its name as received.
    const AttachedFile second[] = {received(u"note.txt", std::string(2048, 'q')),
                                   received(u"x\r\x1b[2J.bin", std::string(2049, 'x')), received(u"cut.txt", "", false)};
    // The sizes show whole KB rounded up: 2048 bytes is exactly 2 KB, while 2049 bytes is just
    // over 2 and shows "3 KB".
    panel.receive(second);
    const auto &rows = panel.view().rows;
    EXPECT_EQ(rows[0].name, u"note.txt");
    EXPECT_EQ(rows[0].sizeText, u"2 KB");
    EXPECT_EQ(rows[1].name, u"x\\x0d\\x1b[2J.bin");
    EXPECT_EQ(panel.file(1).name, u"x\r\x1b[2J.bin");
    EXPECT_EQ(rows[1].sizeText, u"3 KB");
    // No row keeps a file of the earlier message.
    EXPECT_FALSE(rows[2].filled);
    // The unread third file leaves its row unfilled, unshown and with an empty name and contents,
    // even though row 2 held "c" from the first message.
    EXPECT_FALSE(rows[2].shown);
    EXPECT_EQ(rows[2].name, u"");
    EXPECT_EQ(panel.file(2).contents, "");
    // A record without files empties every row, and the panel is hidden.
    panel.receive({});
    EXPECT_FALSE(panel.view().rows[0].filled);
    EXPECT_FALSE(panel.view().visible);
    // The rows are refilled first, so leaving decrypt mode is seen to hide the panel and every row
    // although they hold files.
    panel.receive(first);
    panel.setDecryptMode(false);
    EXPECT_FALSE(panel.view().visible);
    EXPECT_FALSE(panel.view().rows[0].shown);
}

TEST_F(FilePanels, AReceivedRowIsShownOnlyOnceFilledAndInDecryptMode) {
    ReceivedFilesPanelModel panel(host);
    // The panel hears of every change, or shows an old view.
    int changes = 0;
    // Counts notifications; each of receive, setDecryptMode, languageChanged and a completed save
    // is expected to raise exactly one.
    panel.setViewChanged([&] { ++changes; });
    const AttachedFile one[] = {received(u"a.txt", "a")};
    panel.receive(one);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(panel.view().rows[0].shown);
    panel.setDecryptMode(true);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(panel.view().rows[0].shown);
    EXPECT_FALSE(panel.view().rows[1].shown);
    // The saved text stays empty until the row's file has been saved.
    EXPECT_TRUE(panel.view().rows[0].savedText.empty());
    panel.languageChanged();
    EXPECT_EQ(changes, 3);
    // The dialog is given a path to return, so this save runs through and raises the fourth
    // change.
    host.fileNames = {pathOf(u"a.txt")};
    panel.cmdAppendSaveFileClicked(0);
    EXPECT_EQ(changes, 4);
}

TEST_F(FilePanels, AReceivedFileIsSavedUnderASafeNameWhereThePersonChooses) {
    ReceivedFilesPanelModel panel(host);
    // This folder is where the first save dialog opens, as the request compared below shows.
    panel.setFileFolder(folder());
    // Both names try to climb out of the chosen folder: the first is offered as its last part,
    // "evil.txt", and the second has no safe part at all.
    const AttachedFile files[] = {received(u"../../evil.txt", "contents"), received(u"..", "x")};
    panel.receive(files);

    const std::u16string target = pathOf(u"chosen.txt");
    // The file is written where the person chose, under chosen.txt, not under any name carried by
    // the message.
    host.fileNames = {target};
    panel.cmdAppendSaveFileClicked(0);
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    // Kind, caption, starting folder and suggested name are compared in one request, so any of
    // them differing fails the test.
    EXPECT_EQ(host.fileDialogs[0], (FileDialogRequest{FileDialogKind::Save, GetPlainProgramText(entries::kSaveFileCaption),
                                                      folder(), u"evil.txt"}));
    EXPECT_EQ(contentsOf(target), "contents");
    EXPECT_TRUE(panel.view().rows[0].saved);
    EXPECT_EQ(panel.view().rows[0].savedText, GetProgramText(entries::kFileSaved));

    // A name with nothing safe in it is offered by its row's number, in the
    // person's language; cancelled, nothing is written.
    panel.cmdAppendSaveFileClicked(1);
    // Rows count from one in the fallback name: row index 1 is offered as "attachment-2".
    EXPECT_EQ(host.fileDialogs.back().suggestedName, u"attachment-2");
    SetCurrentLanguage(kLanguageGerman);
    panel.cmdAppendSaveFileClicked(1);
    EXPECT_EQ(host.fileDialogs.back().suggestedName, u"Anhang-2");
    // The language is global state, so it is set back before the test goes on.
    SetCurrentLanguage(kLanguageEnglish);
    EXPECT_FALSE(panel.view().rows[1].saved);

    // A path inside a folder that does not exist makes the write fail: one error box with the
    // exclamation icon, and the row stays unsaved.
    host.fileNames = {pathOf(u"no-such-folder/x")};
    panel.cmdAppendSaveFileClicked(1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last().title, GetProgramText(entries::kErrorTitle));
    EXPECT_EQ(host.last().icon, DialogIcon::Exclamation);
    EXPECT_FALSE(panel.view().rows[1].saved);
}

// Names longer than the system takes are offered cut, and saved under the
// name offered. Wine keeps Windows names on a Linux file system, which takes
// 255 bytes of UTF-8 in a name; there a longer one may only fail, and say so.
TEST_F(FilePanels, AReceivedFileWithALongNameIsSavedUnderItsCutName) {
    ReceivedFilesPanelModel panel(host);
    // Repeats unit n times, to build names of a chosen UTF-8 length: é and ä take 2 bytes each and
    // € takes 3.
    const auto times = [](int n, std::u16string_view unit) {
        std::u16string out;
        for (int i = 0; i < n; ++i) out += unit;
        return out;
    };
    // 128 é make 256 bytes and 127 é make 254, one on each side of 255; 200 € plus ".txt" make 604
    // bytes, 250 ä make 500, and 300 x plus ".txt" make 304.
    for (const std::u16string &name :
         {times(128, u"é"), times(127, u"é"), times(200, u"€") + u".txt", times(250, u"ä"), times(300, u"x") + u".txt"}) {
        SCOPED_TRACE(ToUtf8(name));
        const AttachedFile files[] = {received(name, "long")};
        panel.receive(files);
        // The expected offer is taken from SafeBaseName itself; the test checks that it fits
        // kMaxFileNameLength and keeps ".txt" exactly when the received name had it.
        const std::u16string offered = SafeBaseName(name);
        EXPECT_LE(FileNameLength(offered), kMaxFileNameLength);
        EXPECT_EQ(offered.ends_with(u".txt"), name.ends_with(u".txt"));
        host.fileNames = {pathOf(offered)};
        // Boxes are cleared each round so the count below belongs to this name alone.
        host.boxes.clear();
        panel.cmdAppendSaveFileClicked(0);
        EXPECT_EQ(host.fileDialogs.back().suggestedName, offered);
        const bool saved = panel.view().rows[0].saved;
#ifdef _WIN32
        // Measures the offered name in UTF-8 bytes; a name that saved in spite of that falls
        // through to the ordinary checks below.
        if (ToUtf8(offered).size() > kMaxFileNameLength && !saved) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.last().title, GetProgramText(entries::kErrorTitle));
            continue;
        }
#endif
        EXPECT_TRUE(saved);
        // On failure, prints the text of the box that appeared.
        EXPECT_TRUE(host.boxes.empty()) << ToUtf8(host.boxes.empty() ? u"" : host.last().text);
        EXPECT_EQ(contentsOf(pathOf(offered)), "long");
    }
}

// A received file's Save starts where the last one was saved, for the run.
TEST_F(FilePanels, AReceivedFileIsOfferedTheFolderOfTheLastOneSaved) {
    ReceivedFilesPanelModel panel(host);
    panel.setFileFolder(folder());
    const AttachedFile files[] = {received(u"one.txt", "1"), received(u"two.txt", "2")};
    panel.receive(files);
    const std::u16string kept = folder() + u"/kept";
    // FilePath turns the UTF-16 path into a filesystem path; the subfolder must be new for the
    // test to mean anything.
    ASSERT_TRUE(std::filesystem::create_directory(FilePath(kept)));

    host.fileNames = {kept + u"/one.txt"};
    panel.cmdAppendSaveFileClicked(0);
    // The second dialog returns an empty name; only the folder it opened in is checked.
    host.fileNames = {u""};
    panel.cmdAppendSaveFileClicked(1);
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[0].folder, folder());
    // The second dialog opens in the folder of the first save, not in the one given by
    // setFileFolder.
    EXPECT_EQ(host.fileDialogs[1].folder, kept);
    EXPECT_EQ(contentsOf(kept + u"/one.txt"), "1");
}

TEST_F(FilePanels, FilesToSendAreAttachedRefusedAndRemoved) {
    // The folder passed here is where the attach dialog opens, as checked below.
    AttachFilesPanelModel panel(host, folder());
    EXPECT_EQ(panel.view().totalText, u"Attached: 0 KB of at most 2,048 KB, up to 3 files");
    EXPECT_FALSE(panel.view().listVisible);
    EXPECT_FALSE(panel.view().removeEnabled);

    // 1500 bytes show as "2 KB", rounded up, in both the row and the total.
    host.fileNames = {put(u"notes.txt", std::string(1500, 'n'))};
    panel.cmdAttachFileClicked();
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].title, u"Attach file");
    EXPECT_EQ(host.fileDialogs[0].folder, folder());
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(panel.view().rows.size(), 1u);
    EXPECT_EQ(panel.view().rows[0].name, u"notes.txt");
    EXPECT_EQ(panel.view().rows[0].sizeText, u"2 KB");
    // A newly attached file becomes the selected row, which enables Remove.
    EXPECT_EQ(panel.view().selected, 0);
    EXPECT_EQ(panel.view().totalText, u"Attached: 2 KB of at most 2,048 KB, up to 3 files");
    EXPECT_TRUE(panel.view().removeEnabled);

    // With 1500 bytes already attached, kMaxAttachedTotal - 1000 more puts the total 500 bytes
    // over the limit, so the file is refused and the list keeps its single row.
    const std::u16string big = put(u"big.bin", std::string(kMaxAttachedTotal - 1000, 'b'));
    host.fileNames = {big};
    panel.cmdAttachFileClicked();
    ASSERT_EQ(host.boxes.size(), 1u);
    // The file is named with the platform's separators.
    std::u16string named = big;
#ifdef _WIN32
    // On Windows the box names the file with backslashes, so the expected prefix is converted;
    // elsewhere the path is used as built.
    std::replace(named.begin(), named.end(), u'/', u'\\');
#endif
    EXPECT_TRUE(host.last().text.starts_with(named)) << ToUtf8(host.last().text);
    EXPECT_NE(host.last().text.find(u"2,049 KB"), std::u16string::npos) << ToUtf8(host.last().text);
    EXPECT_EQ(host.last().title, u"Attach file");
    EXPECT_EQ(host.last().icon, DialogIcon::Exclamation);
    EXPECT_EQ(panel.view().rows.size(), 1u);

    // Two paths are queued and each click attaches one, b.bin with its zero bytes and c.txt,
    // bringing the count to three.
    host.fileNames = {put(u"b.bin", std::string("\0\1\2", 3)), put(u"c.txt", "c")};
    panel.cmdAttachFileClicked();
    panel.cmdAttachFileClicked();
    EXPECT_EQ(panel.files().size(), 3u);
    // A fourth is refused before a file is chosen.
    const std::size_t dialogs = host.fileDialogs.size();
    panel.cmdAttachFileClicked();
    EXPECT_EQ(host.fileDialogs.size(), dialogs);
    EXPECT_EQ(host.last().text, u"A message can carry at most 3 attached files.");

    // Removing row 1 (b.bin) moves c.txt up to index 1, and the selection stays at index 1, now on
    // c.txt.
    panel.rowChosen(1);
    panel.cmdRemoveFileClicked();
    ASSERT_EQ(panel.view().rows.size(), 2u);
    EXPECT_EQ(panel.view().rows[1].name, u"c.txt");
    EXPECT_EQ(panel.view().selected, 1);
    // -1 means that no row is chosen, so Remove does nothing.
    panel.rowChosen(-1);
    panel.cmdRemoveFileClicked();  // nothing chosen
    EXPECT_EQ(panel.view().rows.size(), 2u);
    // Remove and then the Delete key, which acts as Remove, empty the list; the list is hidden and
    // the serial rises to move the focus to Attach.
    const auto attachFocus = panel.view().attachFocusSerial;
    panel.rowChosen(0);
    panel.cmdRemoveFileClicked();
    panel.deleteKeyPressed();
    EXPECT_FALSE(panel.view().listVisible);
    EXPECT_GT(panel.view().attachFocusSerial, attachFocus);
}

}  // namespace
