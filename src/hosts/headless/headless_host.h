#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/print_observer.h"
#include "runtime/screen.h"
#include "session/game_clock.h"
#include "session/session_keys.h"

namespace framberg {

// The virtual clock reached the run's time limit before the game ended by itself.
struct TimeLimitReached {};

// A host with a virtual clock and key presses given in advance: the game's clock (GameClock)
// moves only when the game waits or polls, keys are delivered as a played session delivers them
// (SessionKeys), and every sound item is recorded, and every print once the host is made the
// prints' observer. A game that only spins on an empty key buffer is moved on to its next event
// at once, so hours in a menu cost no time.
class HeadlessHost : public Host, public PrintObserver {
 public:
  explicit HeadlessHost(std::int64_t until_ns = std::numeric_limits<std::int64_t>::max(),
                        TimeOfDay clock = {});

  // Key presses, times of day and checkpoints must be added in time order.
  void add_key(std::int64_t at_ns, std::string key);
  void add_key(std::int64_t at_ns, KeyPress press);
  // From at_ns on, time_of_day() tells this one (before the first, the one given at the start).
  void add_clock(std::int64_t at_ns, TimeOfDay clock);
  // Runs once, when the clock first reaches or passes at_ns, with the screen as it then is.
  void add_checkpoint(std::int64_t at_ns, std::function<void(const Screen&)> action);

  void attach(const Screen& screen, Keyboard& keys) override;
  void open_display() override {
    something_happened();
    display_open_ = true;
  }
  std::int64_t now_ns() override;
  void wait_until(std::int64_t t_ns) override;
  void poll_events() override;
  void idle() override;
  void queue_sound(const SoundItem& item) override;
  void silence_sound() override;
  TimeOfDay time_of_day() override;
  void on_print(int row, int column, int colour, std::string_view text) override;

  bool display_open() const { return display_open_; }
  const std::vector<PrintRecord>& prints() const { return prints_; }
  const std::vector<SoundItem>& sounds() const { return sounds_; }
  std::size_t keys_pending() const { return keys_.presses_to_come(); }
  const Screen* screen() const { return screen_; }

 private:
  struct Checkpoint {
    std::int64_t at_ns;
    std::function<void(const Screen&)> action;
  };
  void advance_to(std::int64_t t_ns);
  // Runs the checkpoints due at the current time, with the screen as it is now.
  void run_due_checkpoints();
  void deliver_due_keys();
  // The game asked the host for something other than an empty poll.
  void something_happened() { clock_.touch(); }
  // The next key, checkpoint or the first moment past the time limit, if any is to come.
  std::optional<std::int64_t> next_event_ns() const;

  std::int64_t until_ns_;
  GameClock clock_;
  SessionKeys keys_;
  bool display_open_ = false;
  const Screen* screen_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  std::vector<Checkpoint> checkpoints_;
  std::size_t next_checkpoint_ = 0;
  std::vector<PrintRecord> prints_;
  std::vector<SoundItem> sounds_;
};

}  // namespace framberg
