#include "core/platform/SystemError.h"

#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <string>

namespace tessaline {

std::u16string UndescribedErrorText(int code) {
    const std::u16string number = FromAscii(std::to_string(code));
    // Before the table is loaded, the number is all there is to say.
    const std::u16string words = GetProgramText(entries::kUndescribedError);
    return words.empty() ? number : FillPlaceholders(words, {number});
}

}  // namespace tessaline
