/*
 * Turns a shell drop into a list of full paths and then gives the drop's memory back to the
 * system.
 */
#include "desktop/win32/DroppedFiles.h"

#include "desktop/win32/OnDemand.h"
#include "desktop/win32/Wide.h"

namespace tessaline::win32 {

std::vector<std::u16string> DroppedFiles(HDROP drop) {
    // From the shell, which the program loads when first needed.
    static const auto queryFile = OnDemandFunction<decltype(::DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
    static const auto finish = OnDemandFunction<decltype(::DragFinish)>(L"shell32.dll", "DragFinish");
    std::vector<std::u16string> paths;
    if (queryFile == nullptr || finish == nullptr)
        return paths;
    // Index 0xFFFFFFFF asks for the number of files rather than a name.
    const UINT count = queryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT k = 0; k < count; ++k) {
        // The length query leaves out the terminating NUL, so one unit is added for it.
        std::u16string path(queryFile(drop, k, nullptr, 0) + 1, u'\0');
        // The string shrinks to the copied length; a path whose length comes back as zero is
        // skipped.
        path.resize(queryFile(drop, k, WideBuffer(path), static_cast<UINT>(path.size())));
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    finish(drop);
    return paths;
}

}  // namespace tessaline::win32
