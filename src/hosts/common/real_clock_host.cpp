#include "hosts/common/real_clock_host.h"

#include <algorithm>
#include <string>
#include <utility>

namespace framberg {
namespace {

// At most 60 pictures a second.
constexpr std::int64_t kFrameNs = 16'666'667;
// Waits closer together than this pace the game: then the picture is only shown inside them.
constexpr std::int64_t kPacedGapNs = 50'000'000;
// A changed screen is shown after this long at the next poll, even between closely paced waits.
constexpr std::int64_t kStaleLimitNs = 100'000'000;
// A wait shows the picture only with this much time left beyond what showing it costs.
constexpr std::int64_t kPresentSpareNs = 1'000'000;
// A key loop that has found no key this many times in a row is idling, not pacing anything.
constexpr int kBusyPolls = 100;

}  // namespace

RealClockHost::~RealClockHost() {
  // However the session ended, its recording runs up to this moment.
  end_session();
}

void RealClockHost::end_session() {
  if (session_) session_->end();
}

void RealClockHost::use_session(SessionKeys keys) {
  // A recording that is over before it starts has ended all the same.
  playing_ = keys.has_playback();
  session_.emplace(std::move(keys), real_ns(), pacing_.catch_up_ns);
  check_playback();
}

void RealClockHost::attach(const Screen& screen, Keyboard& keys) {
  if (session_) session_->touch();
  screen_ = &screen;
  keys_ = &keys;
}

void RealClockHost::open_display() {
  if (session_) session_->touch();
  show_display();
  present_now();
}

std::int64_t RealClockHost::now_ns() { return session_ ? session_->now_ns() : real_ns(); }

void RealClockHost::wait_until(std::int64_t t_ns) {
  idle_streak_ = 0;
  // On the game's timeline the wait ends as long after its start as the game's clock moves.
  const std::int64_t end_ns = session_ ? session_->wait_end(t_ns, real_ns()) : t_ns;
  for (;;) {
    pump_input();
    if (end_ns - real_ns() <= pacing_.spin_ns) break;
    present_if_due(Moment::in_wait, end_ns - real_ns());
    const std::int64_t now = real_ns();
    if (end_ns - now <= pacing_.spin_ns) break;
    sleep_until(now + std::min(end_ns - now - pacing_.spin_ns, pacing_.wait_slice_ns));
  }
  if (pacing_.spin_ns > 0) spin_until(end_ns);
  last_wait_end_ns_ = real_ns();
  if (session_) {
    session_->wait_ended(t_ns, *keys_);
    check_playback();
  }
}

void RealClockHost::poll_events() {
  pump_input();
  present_if_due(Moment::in_poll, 0);
  if (session_) {
    session_->poll_events(*keys_);
    check_playback();
  }
}

void RealClockHost::idle() {
  rest_idle();
  if (session_) {
    session_->idle(real_ns(), screen_, *keys_);
    check_playback();
  }
}

void RealClockHost::rest_idle() {
  if (++idle_streak_ < kBusyPolls) return;
  // Nothing waits for the picture while the loop rests.
  present_if_changed();
  // A recording being played wakes the loop when its next press falls due.
  std::int64_t until = real_ns() + pacing_.idle_rest_ns;
  if (const auto next = session_ ? session_->next_event_real_ns() : std::nullopt) {
    until = std::min(until, *next);
  }
  rest_until(until);
}

void RealClockHost::queue_sound(const SoundItem& item) {
  play_sound(session_ ? session_->on_real_clock(item, real_ns()) : item);
}

void RealClockHost::silence_sound() {
  if (session_) session_->touch();
  stop_sound();
}

TimeOfDay RealClockHost::time_of_day() {
  return session_ ? session_->time_of_day([this] { return real_time_of_day(); })
                  : real_time_of_day();
}

void RealClockHost::on_print(int row, int column, int colour, std::string_view text) {
  if (session_) session_->touch();
  if (print_sink_) print_sink_({now_ns(), row, column, colour, std::string(text)});
}

void RealClockHost::press(KeyPress press) {
  if (session_) {
    session_->press(std::move(press));
  } else if (keys_ != nullptr) {
    keys_->push(std::move(press));
  }
}

void RealClockHost::check_playback() {
  const bool playing = session_->playing();
  if (playing_ && !playing) playback_ended();
  playing_ = playing;
}

void RealClockHost::present_if_due(Moment moment, std::int64_t time_left_ns) {
  if (screen_ == nullptr || !can_present()) return;
  const std::int64_t now = real_ns();
  const std::int64_t since_present = now - last_present_ns_;
  if (since_present < kFrameNs) return;
  // A wait must still end on time; a key loop between waits shows the picture only when the
  // waits are too short to show it in.
  const bool in_time = moment == Moment::in_wait ? time_left_ns > present_cost_ns_ + kPresentSpareNs
                                                 : now - last_wait_end_ns_ >= kPacedGapNs ||
                                                       since_present >= kStaleLimitNs;
  if (!in_time) return;
  if (!differs_from_shown(*screen_)) {
    // Nothing new: look again a frame later.
    last_present_ns_ = now;
    return;
  }
  present_now();
}

void RealClockHost::present_if_changed() {
  if (screen_ != nullptr && can_present() && differs_from_shown(*screen_)) present_now();
}

void RealClockHost::present_now() {
  if (screen_ == nullptr) return;
  const std::int64_t start = real_ns();
  present(*screen_);
  last_present_ns_ = real_ns();
  // Remember the slowest recent present, forgetting old ones slowly.
  const std::int64_t cost = last_present_ns_ - start;
  present_cost_ns_ = std::max(cost, present_cost_ns_ - present_cost_ns_ / 8);
}

}  // namespace framberg
