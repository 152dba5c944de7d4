// The binding to the engine library. The library is loaded by name at the
// first engine call, never linked, so that the application starts (and can say
// what is wrong) even when the library is missing. Each export is resolved
// once; a missing library or export leaves its entry null, and the pipelines
// turn that into kEngineUnavailable instead of calling through it.
#pragma once

#include "tsn.h"

#include <QString>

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
    // exports it lacks.
    bool isLoaded() const { return m_loaded; }
    QString errorString() const { return m_error; }

private:
    void load();
    bool tryLoad(const QString &fileName);

    QString m_fileName;
    SharedLibrary m_library;
    EngineExports m_exports;
    bool m_attempted = false;
    bool m_loaded = false;
    QString m_error;
};

}  // namespace tessaline
