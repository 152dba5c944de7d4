// The files to send with the message being written, in encrypt mode: Attach
// adds one through the open-file dialog, the list shows each file's name and
// size, Remove takes the chosen one out again, and a status line gives the
// total beside the limit. What may be attached is OutgoingFiles' decision;
// this panel only shows it.
#pragma once

#include "OutgoingFiles.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tessaline {

class Dialogs;

class AttachFilesPanel : public QFrame {
    Q_OBJECT

public:
    explicit AttachFilesPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    // What the next encryption carries; kept while decrypt mode is shown.
    const std::vector<AttachedFile> &files() const { return m_outgoing.files(); }
    // Shown in encrypt mode only.
    void setEncryptMode(bool encrypt);
    void SetLanguageDependentText();

    void cmdAttachFile_Click();
    void cmdRemoveFile_Click();

private:
    void refresh();
    void refuse(const AttachOutcome &outcome);

    Dialogs &m_dialogs;
    OutgoingFiles m_outgoing;
    QPushButton *m_cmdAttachFile = nullptr;
    QPushButton *m_cmdRemoveFile = nullptr;
    QLabel *m_lblAttachedTotal = nullptr;
    QTreeWidget *m_lstAttachedFiles = nullptr;
    // Where the last file was chosen; the dialog opens there again.
    QString m_folder;
};

}  // namespace tessaline
