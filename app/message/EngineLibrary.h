// The binding to the engine library. The library is loaded by name at the
// first engine call, never linked, so that the application starts (and can say
// what is wrong) even when the library is missing. Each export is resolved
// once; a missing library or export leaves its entry null, and the pipelines
// turn that into kEngineUnavailable instead of calling through it.
#pragma once

#include "tsn.h"

#include <QString>
#include <QStringList>

#include "SharedLibrary.h"

namespace tessaline {

// The engine wrapper's own results, beside the engine's result codes.
inline constexpr int kEngineOutOfMemory = -107;
inline constexpr int kEngineUnavailable = -108;

// The exports the application calls; null when not found.
struct EngineExports {
    decltype(&::alb) alb = nullptr;
    decltype(&::dalb) dalb = nullptr;
    decltype(&::oi) oi = nullptr;
    decltype(&::eb) eb = nullptr;
    decltype(&::db) db = nullptr;
    decltype(&::cob) cob = nullptr;
    decltype(&::dcob) dcob = nullptr;
    decltype(&::mt) mt = nullptr;  // optional: not needed for messages
};

// Why the library cannot be used; empty when it can.
struct EngineLoadFailure {
    // The library file that was tried (in the application's folder when it
    // is not there at all).
    QString fileName;
    // The system's reason the file could not be loaded; empty once it was.
    QString reason;
    // The exports the application needs that the loaded file lacks.
    QStringList missing;

    bool isEmpty() const { return reason.isEmpty() && missing.isEmpty(); }
};

class EngineLibrary {
public:
    // fileName empty: the platform's file of "tsn" from the application's
    // folder, then from the system's library search path. Otherwise exactly
    // that file.
    explicit EngineLibrary(QString fileName = QString());

    // Exports given directly; nothing is loaded. A null entry behaves like an
    // export missing from the library.
    explicit EngineLibrary(const EngineExports &exports);

    EngineLibrary(const EngineLibrary &) = delete;
    EngineLibrary &operator=(const EngineLibrary &) = delete;

    // Loads the library on the first call; afterwards the same table.
    const EngineExports &exports();

    // After exports(): whether the library was found; why not, or which
    // exports it lacks (mt, which messages do not need, is not counted).
    bool isLoaded() const { return m_loaded; }
    const EngineLoadFailure &failure() const { return m_failure; }
    // The file that was loaded; empty when none was.
    QString fileName() const { return m_library.fileName(); }

private:
    void load();
    bool tryLoad(const QString &fileName);

    QString m_fileName;
    SharedLibrary m_library;
    EngineExports m_exports;
    bool m_attempted = false;
    bool m_loaded = false;
    EngineLoadFailure m_failure;
};

}  // namespace tessaline
