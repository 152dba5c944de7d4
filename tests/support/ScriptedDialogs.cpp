/*
 * Answers each dialog call from the queues that setNextAnswer and setNextFileName fill. Every call
 * is first recorded in boxes or fileDialogs, so a test can check what was asked even after its
 * queue is used up.
 */
#include "tests/support/ScriptedDialogs.h"

namespace tessaline {

DialogAnswer ScriptedDialogs::messageBox(QWidget *, const QString &text, const QString &title, DialogIcon icon,
                                         DialogButtons buttons) {
    boxes << ShownBox{text, title, icon, buttons};
    if (!m_answers.isEmpty()) return m_answers.takeFirst();
    // With no scripted answer left, a Yes/No or Yes/No/Cancel box counts as Yes and every other
    // box as Ok.
    return buttons == DialogButtons::YesNo || buttons == DialogButtons::YesNoCancel ? DialogAnswer::Yes
                                                                                     : DialogAnswer::Ok;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &folder) {
    fileDialogs << title + u'|' + folder;
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &folder,
                                      const QString &suggestedName) {
    fileDialogs << title + u'|' + folder + u'|' + suggestedName;
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

}  // namespace tessaline
