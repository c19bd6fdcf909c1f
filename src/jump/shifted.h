#pragma once

namespace framberg {

// An offset moved by a fixed amount: summed in extended precision, rounded once to single
// precision where it is stored or passed on.
inline float shifted(float offset, long double by) {
  return static_cast<float>(static_cast<long double>(offset) + by);
}

}  // namespace framberg
