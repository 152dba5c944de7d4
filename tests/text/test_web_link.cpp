/*
 * Checks that FileExtension returns the text after the last dot of a path's final component,
 * lowercased when asked, and empty when that component has no dot or ends with one.
 */
#include "WebLink.h"

#include <gtest/gtest.h>

using tessaline::FileExtension;

TEST(FileExtension, IsTheLastComponentsPartAfterItsLastDot) {
    struct Case {
        const char *path;
        bool lowerCase;
        const char *expected;
    };
    const Case cases[] = {
        {"C:\\Letters\\Note.TXT", true, "txt"},
        {"C:\\Letters\\Note.TXT", false, "TXT"},
        {"/home/ann/archive.tar.gz", true, "gz"},
        {"https://example.org/", true, ""},
        {"https://example.org/start.HTML", true, "html"},
        {"/home/ann/notes.d/readme", true, ""},  // a dot in a folder's name is no extension
        {"trailing.", true, ""},
        {"", true, ""},
    };
    for (const Case &c : cases) {
        // Streaming the path into the message shows which case failed.
        EXPECT_EQ(FileExtension(QString::fromUtf8(c.path), c.lowerCase), QString::fromUtf8(c.expected)) << c.path;
    }
}
