// The key-script parser of the headless runner, on arbitrary scripts: a script either parses
// into keys and shots in time order or is refused with KeyScriptError naming one of its lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/headless/key_script.h"
#include "fuzz_check.h"

using framberg::fuzz::check;

namespace {

constexpr std::int64_t kMaxTimeNs = 1'000'000'000'000'000'000;

bool is_key(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

void check_script(std::string_view text) {
  const framberg::KeyScript script = framberg::parse_key_script(text);
  check(script.end_ns >= 0 && script.end_ns <= kMaxTimeNs, "script time out of range", text);
  std::int64_t previous = 0;
  for (const framberg::ScriptKey& key : script.keys) {
    check(is_key(key.key), "malformed key", text);
    check(key.at_ns >= previous && key.at_ns <= script.end_ns, "key out of time order", text);
    previous = key.at_ns;
  }
  previous = 0;
  for (const framberg::ScriptShot& shot : script.shots) {
    check(!shot.name.empty() && shot.name.find_first_of("/\\") == std::string::npos,
          "shot name with a directory", text);
    check(shot.at_ns >= previous && shot.at_ns <= script.end_ns, "shot out of time order", text);
    previous = shot.at_ns;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = framberg::fuzz::as_text(data, size);
  try {
    check_script(text);
  } catch (const framberg::KeyScriptError& error) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    check(error.line() >= 1 && error.line() <= lines, "error names no line of the script", text);
  }

  // The two helpers on the whole input as one argument.
  if (const auto ns = framberg::parse_milliseconds(text)) {
    check(*ns >= 0 && *ns <= kMaxTimeNs, "milliseconds out of range", text);
    if (text.find('.') == std::string_view::npos) {
      check(*ns % 1'000'000 == 0, "whole milliseconds with a fraction", text);
    }
  }
  if (const auto key = framberg::key_from_name(text)) {
    check(is_key(*key), "named key malformed", text);
  }
  return 0;
}
