#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/pacing.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/print_observer.h"
#include "runtime/screen.h"
#include "session/session_keys.h"
#include "session/session_timeline.h"

namespace framberg {

// The part of a host on a real clock (the window, the page) that decides what the game sees and
// when the picture is shown: the game's clock is the real one, or, while a session is recorded
// or played (the page always records), the clock framberg-headless keeps followed in real time
// (SessionTimeline), with the keys delivered where framberg-headless delivers them; a key loop
// that has polled in vain kBusyPolls times in a row rests; the picture is shown at most once a
// frame, in a wait only with time to spare so that the wait still ends on time. A host supplies
// the hooks below: its clock, its sleeps, its input, its picture and its sound.
class RealClockHost : public Host, public PrintObserver {
 public:
  explicit RealClockHost(Pacing pacing) : pacing_(pacing) {}
  ~RealClockHost() override;
  RealClockHost(const RealClockHost&) = delete;
  RealClockHost& operator=(const RealClockHost&) = delete;

  // From now on the game runs on the game's clock followed in real time, and takes its keys from
  // `keys`. Call before the game starts.
  void use_session(SessionKeys keys);
  // Every seed from now on reads this time of day instead of the real one (the page's ?clock=,
  // the window's daily cup); a recording still writes it as each seed's clock line.
  void fix_time_of_day(TimeOfDay time) { fixed_time_of_day_ = time; }
  // The session ends here: its recording runs up to the game's time now. (Ending the host does
  // it too.)
  void end_session();
  // The session's time as someone outside the game reads it (a test hook, a log), which the
  // game's own reading of its clock (now_ns) is not: that is a call of the game's.
  std::int64_t session_ns() const { return session_ ? session_->game_ns() : 0; }
  // What ending the session now would add to its recording, leaving it open.
  std::string recording_ending() const {
    return session_ ? session_->recording_ending() : std::string();
  }
  // Shows the screen now if it differs from what the display shows (a stop's message, a rest).
  void present_if_changed();
  // Each print_text, at the game's time, once the host is made the prints' observer.
  void on_each_print(std::function<void(const PrintRecord&)> sink) {
    print_sink_ = std::move(sink);
  }

  void attach(const Screen& screen, Keyboard& keys) override;
  void open_display() override;
  std::int64_t now_ns() override;
  void wait_until(std::int64_t t_ns) override;
  void poll_events() override;
  void idle() override;
  void queue_sound(const SoundItem& item) override;
  void silence_sound() override;
  TimeOfDay time_of_day() override;
  void on_print(int row, int column, int colour, std::string_view text) override;

 protected:
  // A key press from the host's input, for the game or the session.
  void press(KeyPress press);
  const Screen* screen() const { return screen_; }
  // Shows the screen at once, whether or not it is due.
  void present_now();

 private:
  enum class Moment { in_wait, in_poll };

  // The real clock, in nanoseconds, less any time the host held the game paused.
  virtual std::int64_t real_ns() = 0;
  // Sleeps until the real clock reaches real_ns (or a little later).
  virtual void sleep_until(std::int64_t real_ns) = 0;
  // Spins until the real clock reaches real_ns: the last stretch of a wait.
  virtual void spin_until(std::int64_t real_ns) {
    while (this->real_ns() < real_ns) {
    }
  }
  // An idling key loop rests until input comes or the real clock reaches real_ns.
  virtual void rest_until(std::int64_t real_ns) = 0;
  // Moves the input that has come on: key presses to press(). May throw QuitRequested.
  virtual void pump_input() = 0;
  // The display is switched on (open_screen); called once.
  virtual void show_display() = 0;
  // Whether a picture can be seen now (no display yet, a minimised window: not).
  virtual bool can_present() const = 0;
  // Whether the screen differs from what the display last showed.
  virtual bool differs_from_shown(const Screen& screen) const = 0;
  virtual void present(const Screen& screen) = 0;
  // A sound item placed on the real clock.
  virtual void play_sound(const SoundItem& item) = 0;
  virtual void stop_sound() = 0;
  virtual TimeOfDay real_time_of_day() = 0;
  // The session being played has ended: the player's keys count from now on.
  virtual void playback_ended() {}

  void present_if_due(Moment moment, std::int64_t time_left_ns);
  // The idle of a key loop, on the real clock.
  void rest_idle();
  // Tells the host once a session being played has ended.
  void check_playback();

  const Pacing pacing_;
  std::optional<TimeOfDay> fixed_time_of_day_;
  const Screen* screen_ = nullptr;
  Keyboard* keys_ = nullptr;
  std::int64_t last_present_ns_ = 0;
  // Until the cost of showing a picture has been measured, assume a slow software renderer.
  std::int64_t present_cost_ns_ = 4'000'000;
  std::int64_t last_wait_end_ns_ = 0;
  // idle() calls since the last wait: the game is spinning in a key loop.
  int idle_streak_ = 0;
  // Only while a session is recorded or played.
  std::optional<SessionTimeline> session_;
  bool playing_ = false;
  std::function<void(const PrintRecord&)> print_sink_;
};

}  // namespace framberg
