#include "core/platform/Settings.h"

#include "core/platform/SettingsKey.h"
#include "core/platform/windows/Wide.h"

#include <windows.h>

namespace tessaline {

namespace {

using windows::FromWide;
using windows::Wide;

// A value that grows between asking for its size and reading it is asked
// for again, this many times.
constexpr int kReadAttempts = 4;

class Key {
public:
    Key() = default;
    ~Key() {
        if (m_key) ::RegCloseKey(m_key);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    HKEY *out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool isText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

std::u16string unreadable(LSTATUS code) {
    return std::u16string(kSettingsValueUnreadable) + SettingsSystemText(static_cast<int>(code));
}

}  // namespace

std::u16string UserSettingsFolder() { return {}; }

std::u16string SaveSetting(std::u16string_view keyPath, std::u16string_view name, std::u16string_view value,
                           std::u16string_view) {
    // An empty or malformed path never reaches the registry: an empty one
    // would write into the root of the person's hive.
    if (!ParseSettingsKey(keyPath)) return SettingsWriteFailure(ERROR_BAD_PATHNAME);
    if (name.empty()) return std::u16string(kSettingsNameNotSpecified);
    const std::wstring data = Wide(value);
    if (data.size() >= MAXDWORD / sizeof(wchar_t)) return SettingsWriteFailure(ERROR_INVALID_PARAMETER);

    Key key;
    DWORD disposition = 0;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(keyPath).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, key.out(), &disposition);
    if (status != ERROR_SUCCESS) return SettingsWriteFailure(static_cast<int>(status));
    // The stored string carries its terminating NUL, as every reader of
    // REG_SZ expects.
    status = ::RegSetValueExW(key.get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    // A value that was not stored is a failed write, whatever the key did.
    if (status != ERROR_SUCCESS) return SettingsWriteFailure(static_cast<int>(status));
    if (disposition == REG_CREATED_NEW_KEY) return SettingsWritten(false, ERROR_SUCCESS);
    if (disposition == REG_OPENED_EXISTING_KEY) return SettingsWritten(true, ERROR_SUCCESS);
    return std::u16string(kSettingsKeyAnomaly) + SettingsSystemText(ERROR_SUCCESS);
}

std::u16string ReadSetting(std::u16string_view keyPath, std::u16string_view name, std::u16string &value,
                           std::u16string_view) {
    if (!ParseSettingsKey(keyPath)) return std::u16string(kSettingsKeyNotFound);
    Key key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(keyPath).c_str(), 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS)
        return std::u16string(kSettingsKeyNotFound);
    if (name.empty()) return std::u16string(kSettingsNameNotSpecified);

    const std::wstring valueName = Wide(name);
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = ::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return std::u16string(kSettingsNameNotFound);
    // Success is the system's result code, not its text: the text is in the
    // person's language.
    std::wstring data;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        // One unit more than asked for: a value stored without its NUL.
        data.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = ::RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(data.data()),
                                    &bytes);
        if (status == ERROR_MORE_DATA) {
            size = bytes;
            continue;
        }
        data.resize(bytes / sizeof(wchar_t));
        break;
    }
    if (status != ERROR_SUCCESS) return unreadable(status);
    if (!isText(type)) return unreadable(ERROR_UNSUPPORTED_TYPE);
    if (!data.empty() && data.back() == L'\0') data.pop_back();
    value = FromWide(data);
    return std::u16string(kSettingsOk);
}

}  // namespace tessaline
