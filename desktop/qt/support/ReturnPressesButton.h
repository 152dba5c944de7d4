// Return and Enter press the push button that has the focus, in every window
// and not only in dialogs, as on the desktop the program was made for. Space
// keeps working as the toolkit makes it work, and a dialog's default button
// still answers Return wherever the focus is on something that is not a push
// button.
#pragma once

class QWidget;

namespace tessaline {

// From now on, a Return or Enter that no control inside area has taken
// presses the push button inside area that has the focus. The filter lives
// as long as area; installing it twice on one area is harmless.
void ReturnPressesFocusedButton(QWidget *area);

}  // namespace tessaline
