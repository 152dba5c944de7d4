#include "EngineLibrary.h"

#include <QDir>
#include <QStringList>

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
    if (m_library.load(fileName))
        return true;
    m_error = m_library.errorString();
    return false;
}

void EngineLibrary::load() {
    if (!m_fileName.isEmpty()) {
        m_loaded = tryLoad(m_fileName);
    } else {
        // The application's own folder first, where the library is installed
        // beside the executables; a library of that name elsewhere on the
        // search path only when there is none.
        const QString name = SharedLibrary::platformFileName(QString::fromLatin1(kEngineLibraryName));
        const QString folder = ProgramFolder();
        if (!folder.isEmpty())
            m_loaded = tryLoad(QDir(folder).filePath(name));
        if (!m_loaded)
            m_loaded = tryLoad(name);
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
    m_error = missing.isEmpty()
        ? QString()
        : QStringLiteral("%1 lacks %2").arg(m_library.fileName(), missing.join(QStringLiteral(", ")));
}

}  // namespace tessaline
