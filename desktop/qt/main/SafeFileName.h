// The safe names for received files, for the toolkit's strings: see the
// portable core's core/files/SafeFileName.h, which these call.
#pragma once

#include <QString>

#include "core/files/SafeFileName.h"

namespace tessaline {

QString SafeBaseName(const QString &name);
QString UnusedPath(const QString &dir, const QString &baseName);

}  // namespace tessaline
