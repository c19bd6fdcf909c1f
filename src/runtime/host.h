#pragma once

#include <cstdint>
#include <string>

namespace framberg {

class Screen;
class Keyboard;

// The host clock counts nanoseconds.
inline constexpr std::int64_t kNsPerMs = 1'000'000;

// One item handed to the tone source: a tone (frequency > 0) or a rest (frequency 0),
// placed on the host's clock. Times are nanoseconds of the host clock.
struct SoundItem {
  std::int64_t start_ns = 0;
  std::int64_t end_ns = 0;
  int frequency = 0;
};

// One print_text call as a transcript records it: when, where its first character went, in which
// colour, and its text.
struct PrintRecord {
  std::int64_t at_ns = 0;
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string text;
};

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// Everything the game core needs from the machine it runs on. The core is one blocking flow of
// control; it hands control to the host whenever it waits or polls, and the host uses those
// moments to show the screen, gather keys and feed the tone source. Any call may throw
// QuitRequested (window closed) or a host-specific end-of-run exception.
class Host {
 public:
  virtual ~Host() = default;

  // Called once when the services are built: what to show and where to put key presses.
  virtual void attach(const Screen& screen, Keyboard& keys) = 0;
  // The 320x200 display is switched on (open_screen); before this nothing is shown.
  virtual void open_display() = 0;

  // The game's clock, monotonic, in nanoseconds.
  virtual std::int64_t now_ns() = 0;
  // Blocks until the clock reaches t (returns at once if it already has).
  virtual void wait_until(std::int64_t t_ns) = 0;
  // Moves key presses that have arrived into the key buffer; never waits.
  virtual void poll_events() = 0;
  // poll_key found no key: the game is spinning in a key loop.
  virtual void idle() = 0;

  virtual void queue_sound(const SoundItem& item) = 0;
  // Stops whatever the tone source is sounding, at once.
  virtual void silence_sound() = 0;

  // Only used to seed the random numbers.
  virtual TimeOfDay time_of_day() = 0;
};

}  // namespace framberg
