// The binding to the engine library. The library is loaded by name at the
// first engine call, never linked, so that the program starts (and can say
// what is wrong) even when the library is missing. Each export is resolved
// once; a missing library or export leaves its entry null, and the pipelines
// turn that into kEngineUnavailable instead of calling through it.
#pragma once

#include "tsn.h"

#include "core/platform/SharedLibrary.h"

#include <string>
#include <vector>

namespace tessaline {

// The engine wrapper's own results, beside the engine's result codes.
inline constexpr int kEngineOutOfMemory = -107;
inline constexpr int kEngineUnavailable = -108;

// The nine exports; null when not found.
struct EngineExports {
    decltype(&::alb) alb = nullptr;
    decltype(&::dalb) dalb = nullptr;
    decltype(&::oi) oi = nullptr;
    decltype(&::eb) eb = nullptr;
    decltype(&::db) db = nullptr;
    decltype(&::cob) cob = nullptr;
    decltype(&::dcob) dcob = nullptr;
    decltype(&::cci) cci = nullptr;  // optional: not needed for messages
    decltype(&::mt) mt = nullptr;    // optional: not needed for messages
};

// Why the library cannot be used; empty when it can.
struct EngineLoadFailure {
    // The library file that was tried (in the program's folder when it is
    // not there at all), as the system names it.
    std::u16string fileName;
    // The system's reason the file could not be loaded; empty once it was.
    std::u16string reason;
    // The exports that messages need and the loaded file lacks, in the order
    // of the calling sequences.
    std::vector<std::u16string> missing;

    bool isEmpty() const { return reason.empty() && missing.empty(); }
};

class EngineLibrary {
public:
    // fileName empty: the platform's file of "tsn" from the program's folder,
    // then from the system's library search path. Otherwise exactly that
    // file.
    explicit EngineLibrary(std::u16string fileName = {});

    // Exports given directly; nothing is loaded. A null entry behaves like an
    // export missing from the library.
    explicit EngineLibrary(const EngineExports &exports);

    EngineLibrary(const EngineLibrary &) = delete;
    EngineLibrary &operator=(const EngineLibrary &) = delete;

    // Loads the library on the first call; afterwards the same table.
    const EngineExports &exports();

    // After exports(): whether the library was found; why not, or which
    // exports it lacks (cci and mt, which messages do not need, are not
    // counted).
    bool isLoaded() const { return m_loaded; }
    const EngineLoadFailure &failure() const { return m_failure; }
    // The file that was loaded; empty when none was.
    const std::u16string &fileName() const { return m_library.fileName(); }

private:
    void load();
    bool tryLoad(const std::u16string &fileName);
    void bindExports();

    std::u16string m_fileName;
    SharedLibrary m_library;
    EngineExports m_exports;
    bool m_attempted = false;
    bool m_loaded = false;
    EngineLoadFailure m_failure;
};

}  // namespace tessaline
