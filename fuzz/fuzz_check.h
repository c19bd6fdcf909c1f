#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace framberg::fuzz {

// A broken invariant is a finding: abort, so that libFuzzer keeps the input.
inline void check(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline std::string_view as_text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace framberg::fuzz
