#pragma once

#include <array>

namespace framberg::test {

// Behind every menu, screen row y has the colour kMenuStripes[y % 8].
inline constexpr std::array<int, 8> kMenuStripes{235, 245, 32, 245, 235, 225, 215, 205};

}  // namespace framberg::test
