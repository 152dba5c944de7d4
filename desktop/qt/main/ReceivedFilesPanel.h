// The files that arrived with the last decrypted message: one row each with
// the file's name, its size and a Save button. Rows without a file stay
// hidden, and the panel is shown only in decrypt mode. The panel shows its
// model (core/models/ReceivedFilesPanelModel.h).
#pragma once

#include "core/models/ReceivedFilesPanelModel.h"

#include <QFrame>

#include <array>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaline {

class ReceivedFilesPanel : public QFrame {
    Q_OBJECT

public:
    // The model is the main window model's part; the panel shows every change
    // of it and reports the Save buttons.
    explicit ReceivedFilesPanel(ReceivedFilesPanelModel &model, QWidget *parent = nullptr);

private:
    struct Row {
        QLineEdit *txbFile = nullptr;
        QLabel *lblFilesize = nullptr;
        QPushButton *cmdAppendSaveFile = nullptr;
        QLabel *lblSaved = nullptr;
    };

    void showView();

    ReceivedFilesPanelModel &m_model;
    std::array<Row, kReceivedFileRows> m_rows;
};

}  // namespace tessaline
