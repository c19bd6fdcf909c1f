#pragma once

#include <string>

#include "runtime/stop.h"

namespace framberg::test {

// The message a call stops the program with, or "no stop" when it returns.
template <typename Call>
std::string stop_message(Call&& call) {
  try {
    call();
  } catch (const GameStop& stop) {
    return stop.what();
  }
  return "no stop";
}

}  // namespace framberg::test
