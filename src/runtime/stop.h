#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace framberg {

class Text;

// A service that cannot do its work ends the program with a message ("Illegal function call",
// "File not found", ...). It unwinds to the program's entry point, which shows the message.
class GameStop : public std::runtime_error {
 public:
  explicit GameStop(const std::string& message, std::string subject = {})
      : std::runtime_error(message), subject_(std::move(subject)) {}
  // What the stop concerns, where it is a file ("player1/name1.dat"); empty otherwise. The
  // screen shows only the game's own words; standard error names the file too.
  const std::string& subject() const { return subject_; }

 private:
  std::string subject_;
};

// The player closed the window: the program ends at once, as after "4" in the main menu.
struct QuitRequested {};

[[noreturn]] void stop(const std::string& message);
[[noreturn]] void stop(const std::string& message, const std::string& subject);
// The stop as a line for standard error: "player1/name1.dat: Input past end of file".
std::string stop_report(const GameStop& stop);

inline constexpr const char* kIllegalFunctionCall = "Illegal function call";

// A stop's message on a line of its own, below whatever the screen shows, in plain white: the
// colour the game last chose may be one it uses for hidden text.
void show_stop_message(Text& text, const std::string& message);

}  // namespace framberg
