#pragma once

#include <istream>
#include <string>
#include <variant>

#include "app/headless/key_script.h"

namespace framberg {

// A key script read from its file ("-": from `in`) and checked whole, or the message that says
// why it cannot be played: "cannot read the script PATH: why" or "PATH, line N: what", with the
// path escaped as the transcript escapes text. Both programs that play scripts read them so.
std::variant<KeyScript, std::string> read_script_file(const std::string& path, std::istream& in);

}  // namespace framberg
