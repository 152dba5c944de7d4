// The files to send with the message being written, in encrypt mode: Attach
// adds one through the open-file dialog, the list shows each file's name and
// size, Remove takes the chosen one out again, and a status line gives the
// total beside the limit. The panel shows its model (core/models/AttachFilesPanelModel.h).
#pragma once

#include "desktop/qt/support/ModelDialogs.h"
#include "core/models/AttachFilesPanelModel.h"

#include <QFrame>

#include <cstdint>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tessaline {

class Dialogs;

class AttachFilesPanel : public QFrame {
    Q_OBJECT

public:
    explicit AttachFilesPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    // What the window tells the panel (the mode, the language) goes to the
    // model, which also holds the files the next encryption carries; the
    // panel shows every change of it.
    AttachFilesPanelModel &model() { return m_model; }

    void cmdRemoveFile_Click();

private:
    void showView();

    ModelDialogs m_modelDialogs;
    AttachFilesPanelModel m_model;
    std::uint64_t m_selectionSerial = 0;
    std::uint64_t m_attachFocusSerial = 0;
    QPushButton *m_cmdAttachFile = nullptr;
    QPushButton *m_cmdRemoveFile = nullptr;
    QLabel *m_lblAttachedTotal = nullptr;
    QTreeWidget *m_lstAttachedFiles = nullptr;
};

}  // namespace tessaline
