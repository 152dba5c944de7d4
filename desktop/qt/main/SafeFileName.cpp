/*
 * Converts the QString arguments to the core's string views, calls the core's SafeBaseName and
 * UnusedPath overloads, and converts their results back to QString.
 */
#include "SafeFileName.h"

#include "CoreStrings.h"

namespace tessaline {

QString SafeBaseName(const QString &name) { return ToQString(SafeBaseName(CoreView(name))); }

QString UnusedPath(const QString &dir, const QString &baseName) {
    return ToQString(UnusedPath(CoreView(dir), CoreView(baseName)));
}

}  // namespace tessaline
