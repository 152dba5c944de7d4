// The Windows desktop program. The text table comes first: without it there
// is nothing to say anything with. Both ways the start can fail end the
// program with a message and a non-zero status, as on Linux.
#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/ProgramText.h"
#include "desktop/win32/Win32Dialogs.h"
#include "desktop/win32/app/MainWindow.h"
#include "desktop/win32/app/MessageLoop.h"

#include <windows.h>

namespace {

constexpr int kNoProgramText = 2;
constexpr int kNoEngineStorage = 3;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tessaline::win32::Win32Dialogs dialogs;
    const tessaline::ProgramTextLoad table = tessaline::LoadProgramText();
    if (!table.loaded()) {
        dialogs.messageBox(nullptr, table.failureMessage, u"", tessaline::DialogIcon::Critical);
        return kNoProgramText;
    }
    tessaline::MessageRoutines routines;
    tessaline::win32::MainWindow window(dialogs, routines);
    if (!window.startup())
        return kNoEngineStorage;
    return tessaline::win32::RunMainLoop();
}
