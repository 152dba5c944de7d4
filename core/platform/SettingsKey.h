// What both settings stores share: the key path's form and the status texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

struct SettingsKey {
    std::u16string organisation;
    std::u16string application;
    std::vector<std::u16string> groups;
};

// "Software\<organisation>\<application>[\<group>...]", "Software" in any
// case; nullopt when a part is missing or empty, or holds a "/" (which the
// settings file takes as a group separator).
std::optional<SettingsKey> ParseSettingsKey(std::u16string_view keyPath);

// The system's text for code, trimmed and cut to kSettingsSystemTextLength.
std::u16string SettingsSystemText(int code);

std::u16string SettingsWriteFailure(int code);
std::u16string SettingsWritten(bool existed, int code);

inline constexpr std::u16string_view kSettingsKeyNotFound = u"1 Key not found or is empty.";
inline constexpr std::u16string_view kSettingsNameNotSpecified = u"2 Name not specified.";
inline constexpr std::u16string_view kSettingsNameNotFound = u"3 Name not found.";
inline constexpr std::u16string_view kSettingsOk = u"0 OK";
inline constexpr std::u16string_view kSettingsOkProbably = u"0 OK probably";
inline constexpr std::u16string_view kSettingsValueUnreadable = u"4 ";
inline constexpr std::u16string_view kSettingsKeyAnomaly = u"0 Key anomaly.  ";

}  // namespace tessaline
