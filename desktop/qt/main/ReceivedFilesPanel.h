// The files that arrived with the last decrypted message: one row each with
// the file's name, its size and a Save button. Rows without a file stay
// hidden, and the panel is shown only in decrypt mode.
#pragma once

#include "MessageRecord.h"

#include <QFrame>

#include <array>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaline {

class Dialogs;

class ReceivedFilesPanel : public QFrame {
    Q_OBJECT

public:
    explicit ReceivedFilesPanel(Dialogs &dialogs, QWidget *parent = nullptr);

    // Row k takes files[k]. A row for which the message carried no file keeps
    // what it held.
    void receive(std::span<const AttachedFile> files);
    // Shown in decrypt mode only, and only while a row holds a file.
    void setDecryptMode(bool decrypt);
    void SetLanguageDependentText();

    bool holdsFiles() const;

private:
    struct Row {
        QLineEdit *txbFile = nullptr;
        QLabel *lblFilesize = nullptr;
        QPushButton *cmdAppendSaveFile = nullptr;
        QLabel *lblSaved = nullptr;
        AttachedFile file;
        bool filled = false;
    };

    void save(int k);
    void refresh();

    Dialogs &m_dialogs;
    std::array<Row, kMaxAttachedFiles> m_rows;
    bool m_decrypt = false;
};

}  // namespace tessaline
