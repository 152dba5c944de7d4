// Text that someone else chose, shown without letting it act.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

// text with every control character written as a visible escape, "\x1b" for
// ESC and "\u202e" beyond the first 256 code points, so that a name that came
// with a received message can neither drive a terminal (an escape sequence,
// a CR that overwrites the line, a line end that forges another line, a NUL
// that cuts it) nor reorder or break what a window shows around it. Control
// characters are C0 and C1, DEL, the line and paragraph separators, the
// marks and embeddings of bidirectional text, and a surrogate that stands
// alone; everything else stays as it is.
std::u16string EscapeControls(std::u16string_view text);

}  // namespace tessaline
