// Opening web addresses in the user's browser.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tessaline {

class Dialogs;

// Asks the desktop to open address with its default program; when none could
// be started, says so in a message box over parent.
void OpenWebLink(QWidget *parent, Dialogs &dialogs, const QString &address);

// Makes label a link to address: blue and underlined, with a pointing hand,
// opening address with OpenWebLink when clicked. With an empty address the
// label stays plain text that does nothing when clicked. The label keeps
// whatever text its window gives it.
void MakeWebLinkLabel(QLabel *label, Dialogs &dialogs, const QString &address);

}  // namespace tessaline
