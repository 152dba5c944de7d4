/*
 * Checks what the build places in the programs' resources and manifest. The version resource of
 * this program, and that of tessaline-cli.exe found in the same folder, must carry the project's
 * major, minor and patch numbers. The application icon must load from the command-line program
 * and, in this program, at 16, 32, 48 and 256 pixels. The manifest must make the thread
 * per-monitor DPI aware and route comctl32.dll through the activation context. A path that nothing
 * can open must give ShellOpen a shell error number rather than success.
 */
#include "desktop/win32/ModuleVersion.h"
#include "desktop/win32/ShellOpen.h"
#include "desktop/win32/resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaline::win32 {
namespace {

// Loads the library and looks up the export. It returns nullptr when either step fails, so the
// caller tests the result before calling. The cast goes through a plain function pointer type, so
// the conversion to Function is one from function pointer to function pointer.
template <typename Function>
Function Export(const wchar_t *library, const char *name) {
    HMODULE module = ::LoadLibraryW(library);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

TEST(Resources, TheVersionResourceCarriesTheProjectsVersion) {
    const ModuleVersion version = FileVersionOf(nullptr);
    ASSERT_TRUE(version.found);
    EXPECT_EQ(version.major, TSN_PROJECT_VERSION_MAJOR);
    EXPECT_EQ(version.minor, TSN_PROJECT_VERSION_MINOR);
    EXPECT_EQ(version.patch, TSN_PROJECT_VERSION_PATCH);
    // The version resource's fourth field is expected to be 0.
    EXPECT_EQ(version.build, 0);
}

// tessaline-cli.exe lies beside this program in the build's program folder.
std::wstring BesideThisProgram(const wchar_t *name) {
    wchar_t path[MAX_PATH] = {};
    // With no module, GetModuleFileNameW gives this program's own path. Everything up to and
    // including the last backslash or slash is kept: C:\build\bin\tests.exe becomes C:\build\bin\.
    // If there is no separator, npos + 1 wraps to 0 and only the name is returned.
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

TEST(Resources, TheCommandLineCarriesTheSameVersionAndIcon) {
    // Loaded as a data file and image resource, so its resources can be read without running its
    // code or resolving its imports.
    HMODULE cli = ::LoadLibraryExW(BesideThisProgram(L"tessaline-cli.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(cli, nullptr);
    const ModuleVersion version = FileVersionOf(cli);
    ASSERT_TRUE(version.found);
    EXPECT_EQ(version.major, TSN_PROJECT_VERSION_MAJOR);
    EXPECT_EQ(version.minor, TSN_PROJECT_VERSION_MINOR);
    EXPECT_EQ(version.patch, TSN_PROJECT_VERSION_PATCH);
    HANDLE icon = ::LoadImageW(cli, MAKEINTRESOURCEW(TSN_ICON_APPLICATION), IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr) ::DestroyIcon(static_cast<HICON>(icon));
    ::FreeLibrary(cli);
}

TEST(Resources, TheIconHasTheSizesTheShellAsksFor) {
    for (int size : {16, 32, 48, 256}) {
        HANDLE icon = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TSN_ICON_APPLICATION), IMAGE_ICON,
                                   size, size, 0);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        // GetIconInfo makes copies of the color and mask bitmaps, which the caller must delete, as
        // the two DeleteObject calls do.
        ASSERT_TRUE(::GetIconInfo(static_cast<HICON>(icon), &info));
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(static_cast<HICON>(icon));
    }
}

TEST(Resources, TheManifestMakesTheProgramPerMonitorAwareWithTheNewControls) {
    using GetContext = DPI_AWARENESS_CONTEXT(WINAPI *)();
    using GetAwareness = DPI_AWARENESS(WINAPI *)(DPI_AWARENESS_CONTEXT);
    // Both functions are looked up at run time rather than linked, so their absence fails this
    // assertion instead of stopping the program from starting.
    const auto context = Export<GetContext>(L"user32.dll", "GetThreadDpiAwarenessContext");
    const auto awareness = Export<GetAwareness>(L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
    ASSERT_TRUE(context != nullptr && awareness != nullptr);
    EXPECT_EQ(awareness(context()), DPI_AWARENESS_PER_MONITOR_AWARE);

    // The common controls of version 6 are what the manifest's dependency
    // brings in: the program's activation context sends comctl32.dll there
    // instead of to the system's version 5.
    ACTCTX_SECTION_KEYED_DATA redirect{};
    // cbSize must be set before the call, or the search is refused.
    redirect.cbSize = sizeof redirect;
    // With no section GUID and flags 0, the search uses the thread's active activation context,
    // which comes from the manifest.
    EXPECT_TRUE(::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                           &redirect));
}

TEST(ShellOpen, AnAddressNothingCanOpenGivesTheShellsErrorNumber) {
    const ShellOpenResult result = ShellOpen(nullptr, u"C:\\no such folder\\nothing.txt");
    EXPECT_FALSE(result.succeeded());
    // A failed open must give a positive number below kShellOpenSucceeded, so both 0 and a success
    // value fail the test.
    EXPECT_GT(result.code, 0);
    EXPECT_LT(result.code, kShellOpenSucceeded);
}

}  // namespace
}  // namespace tessaline::win32
