// A refused key in words: the key dialog and the command line say the same.
#pragma once

#include "core/keys/KeyRules.h"

#include <string>

namespace tessaline {

// Why the key cannot be used, in the current language; empty when it can.
// Characters a key cannot hold are named as they look, and one that shows
// nothing (a zero-width space pasted with the key, a control, a combining
// mark with no letter under it) by its code, "U+200B", so that the person
// can find it.
std::u16string KeyRefusalText(const KeyRefusalResult &refusal);

}  // namespace tessaline
