#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "session/game_timeline.h"
#include "session/session_keys.h"

namespace framberg {

// What a host on the real clock does while it records or plays a session: it keeps the game's
// clock as framberg-headless does (GameTimeline), follows it in real time, and takes the keys
// from SessionKeys at the points where framberg-headless delivers them. RealClockHost calls these
// from its own members of the same name, handing in its real clock.
class SessionTimeline {
 public:
  // The game's time 0 at real_ns; catch_up_ns as GameTimeline takes it.
  SessionTimeline(SessionKeys keys, std::int64_t real_ns, std::int64_t catch_up_ns);

  // The game reads its clock: a call of the game, as every other.
  std::int64_t now_ns();
  // The game's time as someone outside the game reads it (a test hook, a log): no call of the
  // game's, so it leaves the idle rule alone.
  std::int64_t game_ns() const { return timeline_.now_ns(); }
  // The real time at which a wait until t_ns ends; then wait_ended(t_ns, ...).
  std::int64_t wait_end(std::int64_t t_ns, std::int64_t real_ns);
  void wait_ended(std::int64_t t_ns, Keyboard& keyboard);
  void poll_events(Keyboard& keyboard);
  void idle(std::int64_t real_ns, const Screen* screen, const Keyboard& keyboard);
  // A press the player made, at any moment.
  void press(KeyPress press) { keys_.press(timeline_.now_ns(), std::move(press)); }
  TimeOfDay time_of_day(const std::function<TimeOfDay()>& real);
  // A sound item of the game's clock, placed on the real clock.
  SoundItem on_real_clock(const SoundItem& item, std::int64_t real_ns);
  // Any other call of the game: the key loop is not idle.
  void touch() { timeline_.touch(); }
  // A recording still decides the keys.
  bool playing() const { return keys_.playing(timeline_.now_ns()); }
  // When the recording next changes what the game is given (its next press, its end), on the
  // real clock, as late as the game now is.
  std::optional<std::int64_t> next_event_real_ns() const;
  // What ending the session now would add to its recording (SessionRecorder::ending).
  std::string recording_ending() const { return keys_.recording_ending(timeline_.now_ns()); }
  // The session ends: the recording's time runs up to now.
  void end() { keys_.end(timeline_.now_ns()); }

 private:
  void deliver(Keyboard& keyboard);

  GameTimeline timeline_;
  SessionKeys keys_;
};

}  // namespace framberg
