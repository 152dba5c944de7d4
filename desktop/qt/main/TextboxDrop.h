// What may be dropped on a text box: text is left to the text box, which
// inserts it where it may be edited; local files go to the window's model,
// which says whether it loads them (one file, not a folder, while Load is
// enabled); anything else that carries addresses (a web link) is refused, so
// that no "file://" address ends up in a message by accident.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace tessaline {

using DroppedFiles = std::vector<std::u16string>;
// Whether the model takes these files now.
using DropAllowed = std::function<bool(const DroppedFiles &)>;
// Hands them to the model; called once the drop has ended.
using DroppedFileLoader = std::function<void(const DroppedFiles &)>;

// Installs the rule on textBox. Without allowed and load every address is
// refused: the text box has no Load of its own.
void AcceptFileDrops(QPlainTextEdit *textBox, DropAllowed allowed = {}, DroppedFileLoader load = {});

}  // namespace tessaline
