// The key for one command: from a key file or typed on the terminal, then
// held to the same rules as a key entered in the desktop application.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/keys/KeyRules.h"

namespace tessaline::cli {

enum class KeyRequest {
    Decrypt,   // asked once
    Encrypt,   // asked twice, with the checksum shown in between
    Checksum,  // asked once; an inadmissible key is still returned
};

// The key, normalised like the quick key (trimmed, inner runs of spaces
// reduced to one), from keyFile ("-": standard input) or, without one, typed
// on the terminal, where a key that cannot be used is asked for again up to
// three times in all. On failure the reason has been printed and *exitCode
// set.
std::optional<std::u16string> ObtainKey(std::u16string_view keyFile, KeyRequest request, int *exitCode);

// Why a normalised key cannot be used for purpose, in words; empty when it
// can.
std::u16string KeyRefusalText(std::u16string_view key, KeyPurpose purpose);

}  // namespace tessaline::cli
