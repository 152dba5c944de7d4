/*
 * Maps an engine storage result to a notice: none when storage is ready, the engine notice with a
 * native-separator path when the engine is unavailable, and otherwise the storage notice.
 */
#include "Outcome.h"

#include "CoreStrings.h"
#include "EngineLibrary.h"

#include <QDir>

namespace tessaline {

MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure) {
    if (result == TSN_STORAGE_READY)
        return {};
    if (result != kEngineUnavailable)
        return StorageUnavailableNotice();
    return EngineUnusableNotice(CoreView(QDir::toNativeSeparators(ToQString(failure.fileName))), failure.reason,
                                failure.missing);
}

}  // namespace tessaline
