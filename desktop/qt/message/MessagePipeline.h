// The message routines (core/message/MessageRoutines.h) for the toolkit's
// strings: the windows and the command line hand over the text box's and the
// clipboard's QString and get the core's outcomes back. Everything the
// routines decide is decided in the core; this only converts at the edge.
#pragma once

#include "desktop/qt/message/Outcome.h"
#include "core/message/EngineLibrary.h"
#include "core/message/MessageRoutines.h"
#include "core/text/LineEnds.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>

namespace tessaline {

// Asked before a text whose characters Windows-1252 cannot hold is
// encrypted; see MessageRoutines::ConfirmUnmappable.
using ConfirmUnmappable = std::function<bool(int count, const QString &characters)>;

class MessagePipeline {
public:
    // engineFileName: see EngineLibrary; empty for the installed library.
    explicit MessagePipeline(const QString &engineFileName = QString());
    explicit MessagePipeline(const EngineExports &exports);

    int AllocateEngineStorage() { return m_routines.AllocateEngineStorage(); }
    void ReleaseEngineStorage() { m_routines.ReleaseEngineStorage(); }

    int RunEngine(const QByteArray &text, QByteArray &output, const QByteArray &key, bool encrypt);

    EncryptOutcome EncryptMessage(const QString &text, const QString &strQuickKey,
                                  const ConfirmUnmappable &confirm = {},
                                  std::span<const AttachedFile> files = {});
    DecryptOutcome DecryptMessage(const QString &clipboardText, const QString &strQuickKey);

    void setTolerantSearch(bool on) { m_routines.setTolerantSearch(on); }
    void setLineEnds(LineEnds ends) { m_routines.setLineEnds(ends); }
    LineEnds lineEnds() const { return m_routines.lineEnds(); }
    void setBufferLimit(qint64 bytes) { m_routines.setBufferLimit(bytes); }

    EngineLibrary &engineLibrary() { return m_routines.engineLibrary(); }
    MessageRoutines &routines() { return m_routines; }

private:
    MessageRoutines m_routines;
};

}  // namespace tessaline
