// The MD5 digest of RFC 1321. The key checksum that people compare is folded
// from it, so it must be exactly the standard digest; it protects nothing by
// itself, and nothing here relies on MD5 resisting collisions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaline {

inline constexpr std::size_t kMd5Size = 16;

using Md5Digest = std::array<unsigned char, kMd5Size>;

// The digest of bytes, in one pass; no state is kept between calls, so it is
// safe to call from any thread.
Md5Digest Md5(std::string_view bytes);

}  // namespace tessaline
