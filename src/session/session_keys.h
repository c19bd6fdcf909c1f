#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "session/session_playback.h"
#include "session/session_recorder.h"

namespace framberg {

// Where a host gets the keys it hands the game, and what it records of them. The keys reach the
// game only at the end of a wait and at a poll, so that each lands in the same round of the
// game's loop whenever the session is played again:
// - a recording being played delivers each press at the first such point at or after its time,
//   and tells the time of day it holds in force (time_of_day_at); the player's own presses are
//   dropped meanwhile, up to its end;
// - once it has ended (or without one) the player's presses are held until the next such point
//   whose time is later than the last one's (a replay would deliver a press logged at that time
//   there already), and the real time of day is told;
// - every press delivered and every time of day told goes to the recorder, if there is one.
class SessionKeys {
 public:
  SessionKeys(std::optional<SessionPlayback> playback, std::optional<SessionRecorder> recorder);

  // A press from the player, at any moment; the game's time is now_ns. While the recording still
  // decides the keys it is dropped, however late the next point of delivery comes.
  void press(std::int64_t now_ns, KeyPress press);
  // More of the recording being played, after all of it so far.
  void add_press(std::int64_t at_ns, KeyPress press);
  void add_clock(std::int64_t at_ns, TimeOfDay time);
  // A point where keys are delivered, at the game's time now_ns. Returns how many were.
  std::size_t deliver(std::int64_t now_ns, Keyboard& keyboard);
  // The time of day the game reads at now_ns; `real` is asked only when no recording is playing.
  TimeOfDay time_of_day(std::int64_t now_ns, const std::function<TimeOfDay()>& real);
  // Presses of the recording not delivered yet.
  std::size_t presses_to_come() const {
    return playback_ ? playback_->presses.size() - next_press_ : 0;
  }
  // When the next press of the recording falls due, while one is playing.
  std::optional<std::int64_t> next_event_ns() const;
  // When the recording next changes what the game is given at or after now_ns: its next press,
  // else its end, while they are to come.
  std::optional<std::int64_t> next_change_ns(std::int64_t now_ns) const;
  // It was made with a recording to play.
  bool has_playback() const { return playback_.has_value(); }
  // The recording still decides the keys at now_ns.
  bool playing(std::int64_t now_ns) const;
  // The session ends at now_ns: the recording's time runs up to it.
  void end(std::int64_t now_ns);
  // What end(now_ns) would add to the recording, if there is one.
  std::string recording_ending(std::int64_t now_ns) const;

 private:
  std::optional<SessionPlayback> playback_;
  std::size_t next_press_ = 0;
  std::optional<SessionRecorder> recorder_;
  std::deque<KeyPress> held_;
  std::optional<std::int64_t> last_point_ns_;
};

}  // namespace framberg
