// The real dialogs: QMessageBox and QFileDialog.
#pragma once

#include "desktop/qt/support/Dialogs.h"

namespace tessaline {

// Shows real QMessageBox and QFileDialog windows, mapping the portable icon, button and answer
// values. File names come back with native separators, and are empty when the user cancels.
class QtDialogs final : public Dialogs {
public:
    DialogAnswer messageBox(QWidget *parent, const QString &text, const QString &title, DialogIcon icon,
                            DialogButtons buttons) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &folder) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &suggestedName) override;
};

}  // namespace tessaline
