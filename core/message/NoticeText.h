// The one place where an outcome of the message pipelines becomes the text
// and title of a message box, for the windows and the command line alike.
//
// Texts come from entry, which fetches text-table entry n in the language
// meant (ProgramText's GetText, or a table of the test's own); numbers are
// written as format says, which each front-end fills from its locale.
#pragma once

#include "core/message/MessageNotice.h"
#include "core/message/OutgoingFiles.h"
#include "core/text/SizeText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

using EntryLookup = std::function<std::u16string(int n)>;

// The message text of a notice; sizes are written as format says, which
// carries the language's units.
std::u16string NoticeText(const MessageNotice &notice, const EntryLookup &entry, const NumberFormat &format);

std::u16string NoticeTitle(const MessageNotice &notice, const EntryLookup &entry);

// The notice as a terminal shows it, one line per element: its text without
// the words that the application closes (a command ends anyway), then its
// detail line when it has one.
std::vector<std::u16string> NoticeLines(const MessageNotice &notice, const EntryLookup &entry,
                                        const NumberFormat &format);

// Names the characters that Windows-1252 cannot hold, for the warning that
// they become "?": characters holds each of them once, in the order they
// first appear; the first few are named with their code, the rest counted.
std::u16string UnmappableCharactersText(std::u16string_view characters, const EntryLookup &entry,
                                        const NumberFormat &format);

// The message, and its title, when more than maxSize characters reach the
// text box.
std::u16string TextBoxLimitText(std::int64_t maxSize, const EntryLookup &entry, const NumberFormat &format);
std::u16string TextBoxLimitTitle(const EntryLookup &entry);

// Why a file was not attached, naming it as it was given (with the
// platform's separators); empty when it was.
std::u16string AttachRefusalText(const AttachOutcome &outcome, const EntryLookup &entry,
                                 const NumberFormat &format);

// What the attached files hold together, beside the limit and the most files
// a message carries: the attachment panel's status line.
std::u16string AttachedTotalText(std::int64_t total, const EntryLookup &entry, const NumberFormat &format);

}  // namespace tessaline
