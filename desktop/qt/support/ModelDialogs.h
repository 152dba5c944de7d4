// A window model's requests, answered through the windows' Dialogs over the
// window that holds the widget that asked.
#pragma once

#include "core/models/DialogHost.h"

class QWidget;

namespace tessaline {

class Dialogs;

class ModelDialogs final : public DialogHost {
public:
    ModelDialogs(Dialogs &dialogs, QWidget *window) : m_dialogs(dialogs), m_window(window) {}

    DialogAnswer show(const MessageBoxRequest &request) override;
    std::u16string chooseFile(const FileDialogRequest &request) override;

private:
    Dialogs &m_dialogs;
    QWidget *m_window;
};

}  // namespace tessaline
