// The desktop application. The text table comes first: without it there is
// nothing to say anything with. Both ways the start can fail end the program
// with a message and a non-zero status.
#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "desktop/qt/support/ProgramText.h"
#include "desktop/qt/main/ClipboardHandover.h"
#include "desktop/qt/main/QtClipboard.h"
#include "desktop/qt/support/QtDialogs.h"
#include "desktop/qt/main/MainWindow.h"

#include <QApplication>

namespace {

constexpr int kNoProgramText = 2;
constexpr int kNoEngineStorage = 3;

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    tessaline::QtDialogs dialogs;

    const tessaline::ProgramTextLoad table = tessaline::LoadProgramText();
    if (!table.loaded()) {
        dialogs.messageBox(nullptr, tessaline::ToQString(table.failureMessage), QString(), tessaline::DialogIcon::Critical,
                           tessaline::DialogButtons::Ok);
        return kNoProgramText;
    }

    tessaline::MessageRoutines routines;
    tessaline::QtClipboard clipboard;
    tessaline::MainWindow window(dialogs, routines, clipboard);
    if (!window.Startup())
        return kNoEngineStorage;
    const int status = QApplication::exec();
    tessaline::HandClipboardOver();
    return status;
}
