#pragma once

#include <array>
#include <string_view>

namespace framberg {

inline constexpr int kHillCount = 15;

// The country of each hill, hill 1 first.
inline constexpr std::array<std::string_view, kHillCount> HillTable = {
    "POLAND", "FINLAND", "GERMANY", "JAPAN", "RUSSIA", "USA",     "SLOVAKIA", "CANADA",
    "SWEDEN", "KOREA",   "FRANCE",  "ITALY", "CHINA",  "AUSTRIA", "DENMARK",
};

}  // namespace framberg
