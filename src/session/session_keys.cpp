#include "session/session_keys.h"

#include <utility>

namespace framberg {

SessionKeys::SessionKeys(std::optional<SessionPlayback> playback,
                         std::optional<SessionRecorder> recorder)
    : playback_(std::move(playback)), recorder_(std::move(recorder)) {}

bool SessionKeys::playing(std::int64_t now_ns) const {
  return playback_ && (next_press_ < playback_->presses.size() || now_ns < playback_->end_ns);
}

void SessionKeys::press(KeyPress press) {
  // While the recording plays, held_ stays empty: its keys are the only ones.
  if (playback_ && next_press_ < playback_->presses.size()) return;
  held_.push_back(std::move(press));
}

bool SessionKeys::deliver(std::int64_t now_ns, Keyboard& keyboard) {
  bool delivered = false;
  const auto hand_over = [&](KeyPress press) {
    if (recorder_) recorder_->press(now_ns, press);
    keyboard.push(std::move(press));
    delivered = true;
  };
  if (playback_) {
    auto& presses = playback_->presses;
    while (next_press_ < presses.size() && presses[next_press_].at_ns <= now_ns) {
      hand_over(presses[next_press_++].press);
    }
  }
  const bool later = !last_point_ns_ || now_ns > *last_point_ns_;
  last_point_ns_ = now_ns;
  if (later && !playing(now_ns)) {
    while (!held_.empty()) {
      hand_over(std::move(held_.front()));
      held_.pop_front();
    }
  } else if (playing(now_ns)) {
    held_.clear();
  }
  return delivered;
}

TimeOfDay SessionKeys::time_of_day(std::int64_t now_ns, const std::function<TimeOfDay()>& real) {
  TimeOfDay time;
  if (playing(now_ns)) {
    // Before the recording's first clock line, the time framberg-headless tells by default.
    for (const SessionPlayback::Clock& clock : playback_->clocks) {
      if (clock.at_ns > now_ns) break;
      time = clock.time;
    }
  } else {
    time = real();
  }
  if (recorder_) recorder_->clock(now_ns, time);
  return time;
}

std::optional<std::int64_t> SessionKeys::next_event_ns() const {
  if (!playback_ || next_press_ >= playback_->presses.size()) return std::nullopt;
  return playback_->presses[next_press_].at_ns;
}

void SessionKeys::end(std::int64_t now_ns) {
  if (recorder_) recorder_->end(now_ns);
}

}  // namespace framberg
