/*
 * Turns the engine-storage start-up result into the notice shown before the application closes.
 */
#include "Outcome.h"

#include "CoreStrings.h"
#include "EngineLibrary.h"

#include <QDir>

#include <vector>

namespace tessaline {

MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure) {
    if (result == TSN_STORAGE_READY)
        return {};
    // Any failure other than kEngineUnavailable gets the general notice; only a missing or broken
    // library lists its file, reason and missing names.
    if (result != kEngineUnavailable)
        return StorageUnavailableNotice();
    std::vector<std::u16string> missing;
    missing.reserve(static_cast<std::size_t>(failure.missing.size()));
    for (const QString &name : failure.missing) missing.push_back(name.toStdU16String());
    return EngineUnusableNotice(CoreView(QDir::toNativeSeparators(failure.fileName)), CoreView(failure.reason),
                                missing);
}

}  // namespace tessaline
