/*
 * Words the box for each way a text file load can fail. Most results get the Load title. Empty
 * gets the general message title instead, with the file name on a line above the message. Loaded
 * and TooLarge fall through to an empty box.
 */
#include "core/models/FileLoadBox.h"

#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

namespace tessaline {

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";
// A file name longer than this (with the space after it) pushes the
// not-plain-text message onto a line of its own.
constexpr std::size_t kNameOnOwnLineAfter = 60;

}  // namespace

FileLoadBox FileLoadRefusal(const TextFileLoad &load, std::u16string_view name) {
    const std::u16string title = GetPlainProgramText(entries::kLoadTextbox);
    switch (load.result) {
    // These two leave the switch and give the empty box at the end.
    case TextFileLoadResult::Loaded:
    case TextFileLoadResult::TooLarge:
        break;
    case TextFileLoadResult::Empty:
        return {std::u16string(name) + std::u16string(kLineEnd) + GetProgramText(entries::kFileEmpty),
                GetProgramText(entries::kMessageTitle)};
    case TextFileLoadResult::NotPlainText: {
        std::u16string text = std::u16string(name) + u' ';
        // "a.txt" plus its space is 6 characters and stays on the message's line; a 60-character
        // name plus space makes 61 and gets a line break.
        if (text.size() > kNameOnOwnLineAfter)
            text += kLineEnd;
        return {text + GetProgramText(entries::kFileNotPlainText), title};
    }
    case TextFileLoadResult::NothingReadable:
        return {GetProgramText(entries::kFileNothingReadable), title};
    case TextFileLoadResult::CannotOpen:
        return {GetProgramText(entries::kFileCannotOpen), title};
    case TextFileLoadResult::ReadError:
        // The load's own error words follow the message after a colon.
        return {GetProgramText(entries::kFileReadError) + u": " + load.error, title};
    }
    return {};
}

}  // namespace tessaline
