// The system's message boxes (MessageBoxW) and common file dialogs
// (GetOpenFileNameW, GetSaveFileNameW).
#pragma once

#include "desktop/win32/Dialogs.h"

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <string_view>

namespace tessaline::win32 {

// The style bits of a message box with these icon and buttons.
UINT MessageBoxStyle(DialogIcon icon, DialogButtons buttons);

// The answer for what MessageBoxW returned; a box closed without a choice,
// or one that could not be shown (0), answers as the interface says.
DialogAnswer AnswerOf(int result, DialogButtons buttons);

// The file dialogs' flags: the file and its folder must exist, or the folder
// must, no read-only choice, and a question before an existing file is
// replaced.
inline constexpr DWORD kOpenFileFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
inline constexpr DWORD kSaveFileFlags = OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
static_assert(kOpenFileFlags == 0x1804 && kSaveFileFlags == 0x8806);

class Win32Dialogs final : public Dialogs {
public:
    using Dialogs::messageBox;
    DialogAnswer messageBox(HWND owner, std::u16string_view text, std::u16string_view title, DialogIcon icon,
                            DialogButtons buttons = DialogButtons::Ok) override;
    std::u16string openFileName(HWND owner, std::u16string_view title, std::u16string_view folder) override;
    std::u16string saveFileName(HWND owner, std::u16string_view title, std::u16string_view folder,
                                std::u16string_view suggestedName = {}) override;
};

}  // namespace tessaline::win32
