// The measures of runs of message symbols that the searches read texts of
// megabytes with, eight characters at a time where the processor allows:
// every character code must end a run exactly where one at a time would,
// whichever lane of a step or which end of the run it falls on.
#include "core/message/BlockFinder.h"
#include "core/message/CharacterKinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tessaline;

namespace {

bool isSymbol(char16_t c) { return c < 128 && strSymbols.find(static_cast<char>(c)) != std::string_view::npos; }

TEST(CharacterKinds, RunsOfSymbolsEndAtTheFirstOtherCharacterInEveryLane) {
    constexpr std::size_t kLength = 20;
    // Positions in the characters read one at a time, in each lane of the
    // step of eight after them, and in the tail.
    for (const std::size_t at : {0u, 3u, 7u, 8u, 11u, 15u, 16u, 19u}) {
        for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
            const auto c = static_cast<char16_t>(code);
            std::u16string text(kLength, u'Q');
            text[at] = c;
            const std::size_t forward = isSymbol(c) ? kLength : at;
            const std::size_t backward = isSymbol(c) ? kLength : kLength - 1 - at;
            ASSERT_EQ(SymbolRunLength(text.data(), text.data() + kLength), forward) << code << " at " << at;
            ASSERT_EQ(SymbolRunLengthBefore(text.data(), text.data() + kLength), backward) << code << " at " << at;
            std::string copied(kLength, '\0');
            ASSERT_EQ(CopySymbolRun(text.data(), text.data() + kLength, copied.data()), forward) << code << " at " << at;
            for (std::size_t k = 0; k < forward; ++k) ASSERT_EQ(copied[k], static_cast<char>(text[k])) << code << " at " << at;
        }
    }
}

}  // namespace
