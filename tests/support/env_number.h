#pragma once

#include <cstdlib>

namespace framberg::test {

// A count a long test takes from the environment (to run more trials, or one seed alone), or the
// fallback when the variable is unset or empty.
inline int env_number(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text == nullptr || *text == '\0' ? fallback : std::atoi(text);
}

}  // namespace framberg::test
