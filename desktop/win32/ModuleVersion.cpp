#include "desktop/win32/ModuleVersion.h"

#include <cstring>

namespace tessaline::win32 {

namespace {

// The fixed part of a version resource follows its header, the key
// "VS_VERSION_INFO" and padding to a 32-bit boundary; it opens with a
// signature, which is looked for rather than computed so that no reading of
// the header's layout can go wrong.
const VS_FIXEDFILEINFO *FixedInfo(const void *data, DWORD size) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (DWORD offset = 0; offset + sizeof(VS_FIXEDFILEINFO) <= size; offset += sizeof(DWORD)) {
        DWORD signature;
        std::memcpy(&signature, bytes + offset, sizeof signature);
        if (signature == VS_FFI_SIGNATURE) return reinterpret_cast<const VS_FIXEDFILEINFO *>(bytes + offset);
    }
    return nullptr;
}

}  // namespace

ModuleVersion FileVersionOf(HMODULE module) {
    if (module == nullptr) module = ::GetModuleHandleW(nullptr);
    // Read from the mapped module, not through the version library, which
    // would open the file again by its name.
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
    if (resource == nullptr) return {};
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void *data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    const VS_FIXEDFILEINFO *fixed = FixedInfo(data, ::SizeofResource(module, resource));
    if (fixed == nullptr) return {};
    return {true, static_cast<int>(HIWORD(fixed->dwFileVersionMS)), static_cast<int>(LOWORD(fixed->dwFileVersionMS)),
            static_cast<int>(HIWORD(fixed->dwFileVersionLS)), static_cast<int>(LOWORD(fixed->dwFileVersionLS))};
}

}  // namespace tessaline::win32
