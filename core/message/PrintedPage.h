// Text read back from a printed page: a printer that sets two columns side
// by side on one sheet, read back by a converter that keeps the layout,
// gives lines that hold a row of each column. A message that goes on from
// the foot of the left column at the head of the right one is whole again
// once the columns are read one after the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// The text with its pages' columns one after the other, every line ended by
// LF: the left column's rows and then the right column's, page by page, the
// pages parted by form feeds; rows that span the page (a header, a footer)
// and the empty rows above and below the left column are left out. The right column starts at the same character of every row that
// has one, behind at least two blanks, where a good share of the rows with
// text on both sides have it and few rows run across it. Nothing when the
// text shows no such column. Linear in the length of the text.
std::optional<std::u16string> ColumnsOneAfterAnother(std::u16string_view text);

}  // namespace tessaline
