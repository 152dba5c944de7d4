// The Dialogs double of the window tests: records every box that would be
// shown and answers from a script, so that a test reads like a failure table
// and never blocks on a modal window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "desktop/qt/support/Dialogs.h"

namespace tessaline {

struct ShownBox {
    QString text;
    QString title;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Answers given in turn to the next message boxes; once they are used up
    // every box is answered Ok (or Yes when it has no Ok button).
    void setNextAnswer(DialogAnswer answer) { m_answers << answer; }
    // File names given in turn to the next file dialogs; an empty name
    // cancels. Once used up, file dialogs are cancelled.
    void setNextFileName(const QString &path) { m_fileNames << path; }

    DialogAnswer messageBox(QWidget *parent, const QString &text, const QString &title, DialogIcon icon,
                            DialogButtons buttons) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &folder) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &suggestedName) override;

    // Every box shown so far, oldest first; and the file dialogs' titles and
    // starting folders (with the suggested name, for Save).
    QList<ShownBox> boxes;
    QStringList fileDialogs;

    // The last box, or an empty one.
    ShownBox last() const { return boxes.isEmpty() ? ShownBox{} : boxes.last(); }
    void clear() { boxes.clear(); fileDialogs.clear(); }

private:
    QList<DialogAnswer> m_answers;
    QStringList m_fileNames;
};

}  // namespace tessaline
