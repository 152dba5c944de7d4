// The files that arrived with the last decrypted message: one row each with
// the file's name, its size and a Save button. Rows without a file stay
// hidden, and the panel is shown only in decrypt mode. The panel shows its
// model (core/models/ReceivedFilesPanelModel.h).
#pragma once

#include "desktop/qt/support/ModelDialogs.h"
#include "core/models/ReceivedFilesPanelModel.h"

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

    // What the window tells the panel (files received, the mode, the
    // language) goes to the model; the panel shows every change of it.
    ReceivedFilesPanelModel &model() { return m_model; }

private:
    struct Row {
        QLineEdit *txbFile = nullptr;
        QLabel *lblFilesize = nullptr;
        QPushButton *cmdAppendSaveFile = nullptr;
        QLabel *lblSaved = nullptr;
    };

    void showView();

    ModelDialogs m_modelDialogs;
    ReceivedFilesPanelModel m_model;
    std::array<Row, kReceivedFileRows> m_rows;
};

}  // namespace tessaline
