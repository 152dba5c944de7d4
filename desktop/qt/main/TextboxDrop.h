// What may be dropped on a text box: text is left to the text box, which
// inserts it where it may be edited; one local file is loaded through the
// window's own Load while Load is enabled; anything else that carries
// addresses (several files, a folder, a web link) is refused, so that no
// "file://" address ends up in a message by accident.
#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace tessaline {

// Whether a file may be loaded now (the window's Load button is enabled).
using DropAllowed = std::function<bool()>;
// Loads the named file as Load does; called once the drop has ended.
using DroppedFileLoader = std::function<void(const QString &fileName)>;

// Installs the rule on textBox. Without allowed and load every address is
// refused: the text box has no Load of its own.
void AcceptFileDrops(QPlainTextEdit *textBox, DropAllowed allowed = {}, DroppedFileLoader load = {});

}  // namespace tessaline
