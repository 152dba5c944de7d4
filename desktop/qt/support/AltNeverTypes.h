// Alt with a letter, digit or sign never types into a text field, in any
// window: the field's owner meant an access key, and a key or a message with
// a stray letter in it differs from the one the person sees or agreed on
// (unseen where the field conceals what is typed). Access keys themselves are
// not affected: the toolkit matches them before the field sees the key.
#pragma once

namespace tessaline {

// From now on, for the whole application. Every window with a text field
// calls it, so that each holds however it was started; a second call changes
// nothing.
void AltNeverTypes();

}  // namespace tessaline
