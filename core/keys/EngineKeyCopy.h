// The key as the engine receives it, held only as long as one message takes
// and erased when it goes, so that no copy of it stays behind in freed memory.
#pragma once

#include <string>
#include <string_view>

#include "core/keys/KeyRules.h"

namespace tessaline {

class EngineKeyCopy {
public:
    explicit EngineKeyCopy(std::u16string_view strQuickKey) : m_key(EngineKey(strQuickKey)) {}
    ~EngineKeyCopy() { EraseKeyCopy(m_key); }
    EngineKeyCopy(const EngineKeyCopy &) = delete;
    EngineKeyCopy &operator=(const EngineKeyCopy &) = delete;

    // False for a key without significant characters: there is nothing to give.
    bool isSet() const { return m_key.size() == std::size_t{kEngineKeyLength}; }
    // The kEngineKeyLength Windows-1252 bytes (empty unless isSet()).
    const std::string &bytes() const { return m_key; }

private:
    std::string m_key;
};

}  // namespace tessaline
