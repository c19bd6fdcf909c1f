#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/pacing.h"
#include "hosts/common/real_clock_host.h"
#include "hosts/headless/headless_host.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "session/session_keys.h"

namespace framberg::test {

// The real wiring of a host on a real clock (RealClockHost, with the window's pacing or another),
// on a real clock the test moves: a print and a picture cost real time, sleeps end late, and the
// player's presses come at real times, cutting a rest short as a key does in the window.
class FollowingHost : public RealClockHost {
 public:
  struct LivePress {
    std::int64_t real_ns = 0;
    KeyPress press;
  };
  // A print and a picture cost this much real time, a sleep ends this late.
  static constexpr std::int64_t kPrintCostNs = 300'000;
  static constexpr std::int64_t kPresentCostNs = 2'000'000;
  static constexpr std::int64_t kLateWaitNs = 150'000;

  // Past until_real_ns on the real clock the run ends with TimeLimitReached.
  explicit FollowingHost(SessionKeys keys, std::vector<LivePress> live = {},
                         std::int64_t until_real_ns = std::numeric_limits<std::int64_t>::max(),
                         Pacing pacing = kWindowPacing)
      : RealClockHost(pacing), live_(std::move(live)), until_real_ns_(until_real_ns) {
    use_session(std::move(keys));
    on_each_print([this](const PrintRecord& print) {
      move_real(real_ns_ + kPrintCostNs);
      prints_.push_back(print);
    });
  }

  // From now on a sleep ends this late instead of kLateWaitNs (a browser timer: milliseconds).
  void sleeps_end_late_by(std::int64_t late_ns) { late_wait_ns_ = late_ns; }
  std::int64_t real_clock_ns() const { return real_ns_; }
  const std::vector<PrintRecord>& prints() const { return prints_; }
  int pictures() const { return pictures_; }
  int playbacks_ended() const { return playbacks_ended_; }

 private:
  std::int64_t real_ns() override { return real_ns_; }
  void sleep_until(std::int64_t real_ns) override {
    move_real(std::max(real_ns_, real_ns) + late_wait_ns_);
  }
  void spin_until(std::int64_t real_ns) override { move_real(std::max(real_ns_, real_ns)); }
  void rest_until(std::int64_t real_ns) override {
    const bool cut_short = next_live_ < live_.size() && live_[next_live_].real_ns < real_ns;
    move_real(std::max(real_ns_, cut_short ? live_[next_live_].real_ns : real_ns));
    pump_input();
  }
  void pump_input() override {
    while (next_live_ < live_.size() && live_[next_live_].real_ns <= real_ns_) {
      press(live_[next_live_++].press);
    }
  }
  void show_display() override { shown_ = true; }
  bool can_present() const override { return shown_; }
  bool differs_from_shown(const Screen& screen) const override {
    return screen.pixels() != shown_pixels_ || screen.palette() != shown_palette_;
  }
  void present(const Screen& screen) override {
    shown_pixels_ = screen.pixels();
    shown_palette_ = screen.palette();
    ++pictures_;
    move_real(real_ns_ + kPresentCostNs);
  }
  void play_sound(const SoundItem&) override {}
  void stop_sound() override {}
  // Noon at the start of the real clock.
  TimeOfDay real_time_of_day() override {
    const std::int64_t hundredths = real_ns_ / 10'000'000;
    return TimeOfDay{12 + static_cast<int>(hundredths / 360'000),
                     static_cast<int>(hundredths / 6'000 % 60),
                     static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
  }
  void playback_ended() override { ++playbacks_ended_; }

  void move_real(std::int64_t to_ns) {
    if (to_ns > until_real_ns_) throw TimeLimitReached{};
    real_ns_ = to_ns;
  }

  std::int64_t real_ns_ = 0;
  std::vector<LivePress> live_;
  std::int64_t until_real_ns_;
  std::int64_t late_wait_ns_ = kLateWaitNs;
  std::size_t next_live_ = 0;
  bool shown_ = false;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_pixels_{};
  Palette shown_palette_{};
  int pictures_ = 0;
  int playbacks_ended_ = 0;
  std::vector<PrintRecord> prints_;
};

}  // namespace framberg::test
