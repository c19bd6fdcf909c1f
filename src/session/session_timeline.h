#pragma once

#include <cstdint>
#include <functional>

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "session/game_timeline.h"
#include "session/session_keys.h"

namespace framberg {

// What a host on the real clock (the window) does while it records or plays a session: it keeps
// the game's clock as framberg-headless does (GameTimeline), follows it in real time, and takes
// the keys from SessionKeys at the points where framberg-headless delivers them. The host calls
// these from its own members of the same name, handing in its real clock; what stays the host's
// own is showing the picture, sleeping and the sound device.
class SessionTimeline {
 public:
  SessionTimeline(SessionKeys keys, std::int64_t real_ns);

  std::int64_t now_ns();
  // The real time at which a wait until t_ns ends; then wait_ended(t_ns, ...).
  std::int64_t wait_end(std::int64_t t_ns, std::int64_t real_ns);
  void wait_ended(std::int64_t t_ns, Keyboard& keyboard);
  void poll_events(Keyboard& keyboard);
  void idle(std::int64_t real_ns, const Screen* screen, const Keyboard& keyboard);
  // A press the player made, at any moment.
  void press(KeyPress press) { keys_.press(std::move(press)); }
  TimeOfDay time_of_day(const std::function<TimeOfDay()>& real);
  // A sound item of the game's clock, placed on the real clock.
  SoundItem on_real_clock(const SoundItem& item, std::int64_t real_ns);
  // Any other call of the game: the key loop is not idle.
  void touch() { timeline_.touch(); }
  // The session ends: the recording's time runs up to now.
  void end() { keys_.end(timeline_.now_ns()); }

 private:
  void deliver(Keyboard& keyboard);

  GameTimeline timeline_;
  SessionKeys keys_;
};

}  // namespace framberg
