#pragma once

#include <cstdint>

namespace framberg {

// A poll that finds no key moves the game's clock on by 0.01 ms.
inline constexpr std::int64_t kEmptyPollNs = 10'000;

}  // namespace framberg
