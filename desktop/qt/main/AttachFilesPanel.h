// The files to send with the message being written, in encrypt mode: Attach
// adds one through the open-file dialog, the list shows each file's name and
// size, Remove takes the chosen one out again, and a status line gives the
// total beside the limit. The panel shows its model (core/models/AttachFilesPanelModel.h).
#pragma once

#include "core/models/AttachFilesPanelModel.h"

#include <QFrame>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tessaline {

class AttachFilesPanel : public QFrame {
    Q_OBJECT

public:
    // The model is the main window model's part; the panel shows every change
    // of it and reports the clicks, the chosen row and Delete.
    explicit AttachFilesPanel(AttachFilesPanelModel &model, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showView();

    AttachFilesPanelModel &m_model;
    // The rows as the list shows them, so that it is filled again only when
    // they change and keeps the person's choice otherwise.
    std::vector<AttachedFileRow> m_shownRows;
    std::uint64_t m_attachFocusSerial = 0;
    QPushButton *m_cmdAttachFile = nullptr;
    QPushButton *m_cmdRemoveFile = nullptr;
    QLabel *m_lblAttachedTotal = nullptr;
    QTreeWidget *m_lstAttachedFiles = nullptr;
};

}  // namespace tessaline
