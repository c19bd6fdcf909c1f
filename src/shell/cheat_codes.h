#pragma once

#include <string_view>

namespace framberg {

struct GameOptions;
struct Services;

inline constexpr std::string_view kWindCode = "LeTtHeGaLeBlOwStRoNg";
inline constexpr std::string_view kOpponentCode = "PuTmYrIvAlSoUnDaSlEePnOw";

// The hidden prompt behind Ctrl+C in the main menu. A wrong entry returns silently.
void enter_code(Services& services, GameOptions& options);

}  // namespace framberg
