/*
 * Checks two text helpers: FileExtension, which takes the part of a path's last component after
 * its last dot and can lower it, and the message and title shown when the shell cannot launch a
 * browser for an address. The failure text is built from the program texts of the current
 * language, so the second test runs under the ShippedTable fixture and switches to German at its
 * end. The extension named in that text is taken from the address's last component.
 */
#include "core/text/WebLink.h"

#include "tests/core/text/ShippedTable.h"

#include <optional>

using namespace tessaline;

namespace {

// The last component starts after whichever separator comes last, slash or backslash, so
// "C:\\notes.d/readme" has no extension. A trailing dot gives an empty one. Lowering also reaches
// letters beyond ASCII: "ÄÖÜ×" becomes "äöü×", and × has no lower case.
TEST(FileExtension, IsTheLastComponentsPartAfterItsLastDot) {
    const struct {
        std::u16string_view path;
        bool lowerCase;
        std::u16string_view expected;
    } cases[] = {
        {u"C:\\Letters\\Note.TXT", true, u"txt"},
        {u"C:\\Letters\\Note.TXT", false, u"TXT"},
        {u"/home/ann/archive.tar.gz", true, u"gz"},
        {u"https://example.org/", true, u""},
        {u"https://example.org/start.HTML", true, u"html"},
        {u"/home/ann/notes.d/readme", true, u""},  // a dot in a folder's name is no extension
        {u"C:\\notes.d/readme", true, u""},
        {u"trailing.", true, u""},
        {u"Brief.ÄÖÜ×", true, u"äöü×"},
        {u"", true, u""},
    };
    // The path, as UTF-8, labels any case that fails.
    for (const auto &c : cases) EXPECT_EQ(FileExtension(c.path, c.lowerCase), c.expected) << ToUtf8(c.path);
}

using WebLinkFailure = ShippedTable;

// Only codes 31, 8 and 2 add a second paragraph after a blank line (\r\n\r\n). Without a code the
// message is one sentence, and every other code, 0 and negatives included, ends after the code.
// For code 31 the extension is lowered, so "Start.HTML" gives 'html'.
TEST_F(WebLinkFailure, SaysTheShellsCodeAndItsReason) {
    const std::u16string_view address = u"https://example.org/Start.HTML";
    const struct {
        std::optional<int> code;
        std::u16string_view text;
    } cases[] = {
        {std::nullopt, u"Error launching web browser."},
        {31, u"Error launching web browser, error code = 31.\r\n\r\n"
             u"File extension 'html' is not associated with any application program."},
        {8, u"Error launching web browser, error code = 8.\r\n\r\nOut of memory."},
        {2, u"Error launching web browser, error code = 2.\r\n\r\nPlease try once more."},
        {0, u"Error launching web browser, error code = 0."},
        {32, u"Error launching web browser, error code = 32."},
        {-5, u"Error launching web browser, error code =-5."},
    };
    // value_or(-1) labels the case without a code as -1 in a failure message.
    for (const auto &c : cases) EXPECT_EQ(WebLinkFailureText(address, c.code), c.text) << c.code.value_or(-1);
    EXPECT_EQ(WebLinkFailureTitle(), u"Cannot launch web browser");
    // An address whose last component has no "." names no extension.
    EXPECT_EQ(WebLinkFailureText(u"https://example.org/", 31),
              u"Error launching web browser, error code = 31.\r\n\r\n"
              u"File extension '' is not associated with any application program.");

    // From here on, both the message and the title come from the German texts.
    SetCurrentLanguage(kLanguageGerman);
    EXPECT_EQ(WebLinkFailureText(address, 8),
              u"Fehler beim Starten des Webbrowsers, Fehlercode = 8.\r\n\r\nNicht genügend Arbeitsspeicher.");
    EXPECT_EQ(WebLinkFailureTitle(), u"Webbrowser kann nicht gestartet werden");
}

}  // namespace
