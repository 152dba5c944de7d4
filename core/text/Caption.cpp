/*
 * Removes access-key markers from captions, keeping the letters that follow them;
 * GetPlainProgramText does this to a text-table entry.
 */
#include "core/text/Caption.h"

#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

namespace tessaline {

std::u16string PlainCaption(std::u16string_view caption) {
    std::u16string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char16_t unit = caption[i];
        // A final lone "&" fails this test and is kept.
        if (unit == u'&' && i + 1 < caption.size()) {
            if (caption[i + 1] == u'&') {
                plain += unit;
                ++i;
                continue;
            }
            // A marker may stand before a letter beyond the 16-bit range too.
            std::size_t units = 0;
            // Only the marker is skipped: in "&Help", H is copied on the next pass.
            if (IsLetterOrNumber(CodePointAt(caption, i + 1, &units))) continue;
        }
        plain += unit;
    }
    return plain;
}

std::u16string GetPlainProgramText(int number) { return PlainCaption(GetProgramText(number)); }

}  // namespace tessaline
