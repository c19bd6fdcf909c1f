#pragma once

#include <string>
#include <string_view>

namespace framberg::server {

// SHA-256 of the bytes, as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);
// A fresh secret from the system's random source: 32 bytes as 64 hex digits.
std::string random_token();
// Equal texts, compared in a time that does not depend on where they differ.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace framberg::server
