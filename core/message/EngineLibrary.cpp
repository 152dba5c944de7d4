#include "core/message/EngineLibrary.h"

#include "core/platform/ProgramFolder.h"
#include "core/text/Unicode.h"

#include <utility>

namespace tessaline {

namespace {

constexpr char16_t kEngineLibraryName[] = u"tsn";

// Resolves an export by its plain name, or by the decorated name that a 32-bit
// Windows build of the library gives it (see tsn.def).
template <typename Function>
void bind(const SharedLibrary &library, Function &target, const char *name, const char *decorated,
          std::vector<std::u16string> *missing) {
    void *address = library.resolve(name);
    if (!address) address = library.resolve(decorated);
    if (!address && missing) missing->push_back(FromAscii(name));
    // The decorated name is the promise that the function behind it has the
    // signature of the header.
    target = reinterpret_cast<Function>(address);
}

}  // namespace

EngineLibrary::EngineLibrary(std::u16string fileName) : m_fileName(std::move(fileName)) {}

EngineLibrary::EngineLibrary(const EngineExports &exports)
    : m_exports(exports), m_attempted(true), m_loaded(true) {}

const EngineExports &EngineLibrary::exports() {
    if (!m_attempted) {
        m_attempted = true;
        load();
    }
    return m_exports;
}

bool EngineLibrary::tryLoad(const std::u16string &fileName) {
    if (m_library.load(fileName)) {
        m_failure = {};
        return true;
    }
    m_failure = {fileName, m_library.errorString(), {}};
    return false;
}

void EngineLibrary::load() {
    const std::u16string name = SharedLibrary::platformFileName(kEngineLibraryName);
    const std::u16string folder = m_fileName.empty() ? ExecutableFolder() : std::u16string();
    if (!m_fileName.empty()) {
        m_loaded = tryLoad(m_fileName);
    } else if (folder.empty()) {
        m_loaded = tryLoad(name);
    } else {
        // The program's own folder first, where the library is installed
        // beside the executables; a library of that name elsewhere on the
        // search path only when there is none. A broken file in the folder is
        // what the person has to hear about, not a stranger found elsewhere.
        const std::u16string installed = SharedLibrary::pathInFolder(folder, name);
        if (SharedLibrary::exists(installed)) {
            m_loaded = tryLoad(installed);
        } else {
            m_loaded = tryLoad(name);
            if (!m_loaded) m_failure = {installed, SharedLibrary::missingFileReason(), {}};
        }
    }
    if (m_loaded) bindExports();
}

void EngineLibrary::bindExports() {
    std::vector<std::u16string> missing;
    bind(m_library, m_exports.alb, "alb", "_alb@0", &missing);
    bind(m_library, m_exports.dalb, "dalb", "_dalb@0", &missing);
    bind(m_library, m_exports.oi, "oi", "_oi@12", &missing);
    bind(m_library, m_exports.eb, "eb", "_eb@16", &missing);
    bind(m_library, m_exports.db, "db", "_db@16", &missing);
    bind(m_library, m_exports.cob, "cob", "_cob@16", &missing);
    bind(m_library, m_exports.dcob, "dcob", "_dcob@16", &missing);
    // The symbol lookup and the test sentences serve the command line only;
    // a library without them is still complete for messages.
    bind(m_library, m_exports.cci, "cci", "_cci@4", nullptr);
    bind(m_library, m_exports.mt, "mt", "_mt@8", nullptr);
    if (!missing.empty()) m_failure = {m_library.fileName(), {}, std::move(missing)};
}

}  // namespace tessaline
