#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "session/session_recorder.h"

namespace framberg {

// A recorded session to play: key presses and times of day on the game's clock, in time order.
struct SessionPlayback {
  struct Press {
    std::int64_t at_ns = 0;
    KeyPress press;
  };
  struct Clock {
    std::int64_t at_ns = 0;
    TimeOfDay time;
  };
  std::vector<Press> presses;
  std::vector<Clock> clocks;
  std::int64_t end_ns = 0;  // the recording's time after its last line
};

// Where a host on a GameTimeline gets the keys it hands the game, and what it records of them.
// The keys reach the game only where framberg-headless delivers keys (at the end of a wait and
// at a poll), so that each lands in the same round of the game's loop when the session is played
// again:
// - a recording being played delivers each press at the first such point at or after its time,
//   and tells the time of day it holds; the player's own presses are dropped meanwhile;
// - once it has ended (or without one) the player's presses are held until the next such point
//   whose time is later than the last one's (a replay would deliver a press logged at that time
//   there already), and the real time of day is told;
// - every press delivered and every time of day told goes to the recorder, if there is one.
class SessionKeys {
 public:
  SessionKeys(std::optional<SessionPlayback> playback, std::optional<SessionRecorder> recorder);

  // A press from the player, at any moment.
  void press(KeyPress press);
  // A point where keys are delivered, at the game's time now_ns. Returns whether any was.
  bool deliver(std::int64_t now_ns, Keyboard& keyboard);
  // The time of day the game reads at now_ns; `real` is asked only when no recording is playing.
  TimeOfDay time_of_day(std::int64_t now_ns, const std::function<TimeOfDay()>& real);
  // When the next press of the recording falls due, while one is playing.
  std::optional<std::int64_t> next_event_ns() const;
  // The recording still decides the keys at now_ns.
  bool playing(std::int64_t now_ns) const;
  // The session ends at now_ns: the recording's time runs up to it.
  void end(std::int64_t now_ns);

 private:
  std::optional<SessionPlayback> playback_;
  std::size_t next_press_ = 0;
  std::optional<SessionRecorder> recorder_;
  std::deque<KeyPress> held_;
  std::optional<std::int64_t> last_point_ns_;
};

}  // namespace framberg
