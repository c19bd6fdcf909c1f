#pragma once

#include <istream>
#include <string>
#include <variant>

#include "session/key_script.h"
#include "session/session_keys.h"

namespace framberg {

// A key script read from its file ("-": from `in`) and checked whole, or the message that says
// why it cannot be played: "cannot read the script PATH: why" or "PATH, line N: what", with the
// path escaped as the transcript escapes text. Both programs that play scripts read them so.
std::variant<KeyScript, std::string> read_script_file(const std::string& path, std::istream& in);

// A script as a recorded session that a host plays in real time: its keys and times of day. It
// takes no shots, so its shot lines only mark its time.
SessionPlayback playback_of(KeyScript script);

}  // namespace framberg
