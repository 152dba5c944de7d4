#include "EngineLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <utility>

#include "ProgramFolder.h"

namespace tessaline {

namespace {

constexpr char kEngineLibraryName[] = "tsn";

// Resolves an export by its plain name, or by the decorated name a 32-bit
// Windows build of the library gives it.
template <typename Function>
void resolve(const SharedLibrary &library, Function &target, const char *name, const char *decorated,
             QStringList &missing) {
    void *address = library.resolve(name);
    if (!address)
        address = library.resolve(decorated);
    if (!address)
        missing.append(QString::fromLatin1(name));
    target = reinterpret_cast<Function>(address);
}

}  // namespace

EngineLibrary::EngineLibrary(QString fileName) : m_fileName(std::move(fileName)) {}

EngineLibrary::EngineLibrary(const EngineExports &exports)
    : m_exports(exports), m_attempted(true), m_loaded(true) {}

const EngineExports &EngineLibrary::exports() {
    if (!m_attempted) {
        m_attempted = true;
        load();
    }
    return m_exports;
}

bool EngineLibrary::tryLoad(const QString &fileName) {
    if (m_library.load(fileName)) {
        m_failure = {};
        return true;
    }
    // For a path that leads nowhere the loader speaks of its search ("cannot
    // open shared object file"); the plain reason says more.
    const bool isPath = QFileInfo(fileName).fileName() != fileName;
    const bool missing = isPath && !QFileInfo::exists(fileName);
    m_failure = {fileName, missing ? qt_error_string(ENOENT) : m_library.errorString(), {}};
    return false;
}

void EngineLibrary::load() {
    const QString name = SharedLibrary::platformFileName(QString::fromLatin1(kEngineLibraryName));
    const QString folder = m_fileName.isEmpty() ? ProgramFolder() : QString();
    if (!m_fileName.isEmpty()) {
        m_loaded = tryLoad(m_fileName);
    } else if (folder.isEmpty()) {
        m_loaded = tryLoad(name);
    } else {
        // The application's own folder first, where the library is installed
        // beside the executables; a library of that name elsewhere on the
        // search path only when there is none. A broken file in the folder is
        // what the user has to hear about, not a stranger found elsewhere.
        const QString installed = QDir(folder).filePath(name);
        if (QFileInfo::exists(installed)) {
            m_loaded = tryLoad(installed);
        } else {
            m_loaded = tryLoad(name);
            if (!m_loaded)
                m_failure = {installed, qt_error_string(ENOENT), {}};
        }
    }
    if (!m_loaded)
        return;
    QStringList missing;
    resolve(m_library, m_exports.alb, "alb", "_alb@0", missing);
    resolve(m_library, m_exports.dalb, "dalb", "_dalb@0", missing);
    resolve(m_library, m_exports.oi, "oi", "_oi@12", missing);
    resolve(m_library, m_exports.eb, "eb", "_eb@16", missing);
    resolve(m_library, m_exports.db, "db", "_db@16", missing);
    resolve(m_library, m_exports.cob, "cob", "_cob@16", missing);
    resolve(m_library, m_exports.dcob, "dcob", "_dcob@16", missing);
    // The test sentences serve the command line only; a library without them
    // is still complete for messages.
    QStringList optional;
    resolve(m_library, m_exports.mt, "mt", "_mt@8", optional);
    if (!missing.isEmpty())
        m_failure = {m_library.fileName(), {}, missing};
}

}  // namespace tessaline
