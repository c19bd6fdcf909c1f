#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "session/session_keys.h"
#include "session/session_timeline.h"

namespace framberg::test {

// A host as the window is while it records or plays a session, on a real clock the test moves:
// drawing costs real time, timers end late, an idling key loop sleeps a frame at a time, and the
// player's presses come at real times. The game's side is SessionTimeline, as in SdlHost.
class FollowingHost : public Host {
 public:
  struct LivePress {
    std::int64_t real_ns = 0;
    KeyPress press;
  };
  // A print costs this much real time, a wait ends this late, an idle loop sleeps this long.
  static constexpr std::int64_t kPrintCostNs = 300'000;
  static constexpr std::int64_t kLateWaitNs = 150'000;
  static constexpr std::int64_t kIdleSleepNs = 16'000'000;
  static constexpr int kBusyPolls = 5;

  // Past until_real_ns on the real clock the run ends with TimeLimitReached.
  explicit FollowingHost(SessionKeys keys, std::vector<LivePress> live = {},
                         std::int64_t until_real_ns = std::numeric_limits<std::int64_t>::max())
      : live_(std::move(live)),
        until_real_ns_(until_real_ns),
        session_(std::move(keys), real_ns_) {}

  void attach(const Screen& screen, Keyboard& keys) override {
    session_.touch();
    screen_ = &screen;
    keys_ = &keys;
  }
  void open_display() override { session_.touch(); }
  std::int64_t now_ns() override { return session_.now_ns(); }
  void wait_until(std::int64_t t_ns) override {
    idle_streak_ = 0;
    const std::int64_t end = session_.wait_end(t_ns, real_ns_);
    move_real(std::max(real_ns_, end) + kLateWaitNs);
    session_.wait_ended(t_ns, *keys_);
  }
  void poll_events() override { session_.poll_events(*keys_); }
  void idle() override {
    move_real(real_ns_ + (++idle_streak_ > kBusyPolls ? kIdleSleepNs : 1'000));
    session_.idle(real_ns_, screen_, *keys_);
  }
  void queue_sound(const SoundItem& item) override { session_.on_real_clock(item, real_ns_); }
  void silence_sound() override { session_.touch(); }
  // The real time of day: noon at the start of the real clock.
  TimeOfDay time_of_day() override {
    return session_.time_of_day([this] {
      const std::int64_t hundredths = real_ns_ / 10'000'000;
      return TimeOfDay{12 + static_cast<int>(hundredths / 360'000),
                       static_cast<int>(hundredths / 6'000 % 60),
                       static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
    });
  }
  void on_print(int row, int column, int colour, std::string_view text) override {
    session_.touch();
    move_real(real_ns_ + kPrintCostNs);
    prints_.push_back({session_.now_ns(), row, column, colour, std::string(text)});
  }

  // The session ends: the recording runs up to the game's time now.
  void end() { session_.end(); }
  std::int64_t real_ns() const { return real_ns_; }
  const std::vector<PrintRecord>& prints() const { return prints_; }

 private:
  void move_real(std::int64_t to_ns) {
    if (to_ns > until_real_ns_) throw TimeLimitReached{};
    real_ns_ = to_ns;
    while (next_live_ < live_.size() && live_[next_live_].real_ns <= real_ns_) {
      session_.press(live_[next_live_++].press);
    }
  }

  std::int64_t real_ns_ = 0;
  std::vector<LivePress> live_;
  std::int64_t until_real_ns_;
  std::size_t next_live_ = 0;
  int idle_streak_ = 0;
  const Screen* screen_ = nullptr;
  Keyboard* keys_ = nullptr;
  SessionTimeline session_;
  std::vector<PrintRecord> prints_;
};

}  // namespace framberg::test
