// Captions without their access-key marker (core/text/Caption.h), for the
// toolkit's strings: a window takes a button's caption back from the button.
#pragma once

#include "core/text/Caption.h"

#include <QString>

namespace tessaline {

QString PlainCaption(const QString &caption);

// Entry number in the current language, without its marker.
QString GetPlainText(int number);

}  // namespace tessaline
