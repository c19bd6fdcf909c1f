/*
 * Merges two sources of keys, a recording and the player, into one stream for the game's keyboard,
 * and logs what is handed over. deliver() first hands over the recorded presses that are due, then
 * the player's held ones if the recording is over. next_press_ marks how far the recording has
 * been delivered.
 */
#include "session/session_keys.h"

#include <utility>

namespace framberg {

SessionKeys::SessionKeys(std::optional<SessionPlayback> playback,
                         std::optional<SessionRecorder> recorder)
    : playback_(std::move(playback)), recorder_(std::move(recorder)) {}

bool SessionKeys::playing(std::int64_t now_ns) const {
  // A press still undelivered keeps the recording playing even past its end time.
  return playback_ && (next_press_ < playback_->presses.size() || now_ns < playback_->end_ns);
}

void SessionKeys::press(std::int64_t now_ns, KeyPress press) {
  // While the recording plays, its keys are the only ones.
  if (playing(now_ns)) return;
  held_.push_back(std::move(press));
}

void SessionKeys::add_press(std::int64_t at_ns, KeyPress press) {
  // Needs a recording to exist. Times must not go backwards, since deliver() stops at the first
  // press not yet due.
  playback_->presses.push_back({at_ns, std::move(press)});
}

void SessionKeys::add_clock(std::int64_t at_ns, TimeOfDay time) {
  playback_->clocks.push_back({at_ns, time});
}

std::size_t SessionKeys::deliver(std::int64_t now_ns, Keyboard& keyboard) {
  std::size_t delivered = 0;
  const auto hand_over = [&](KeyPress press) {
    if (recorder_) recorder_->press(now_ns, press);
    keyboard.push(std::move(press));
    ++delivered;
  };
  if (playback_) {
    auto& presses = playback_->presses;
    while (next_press_ < presses.size() && presses[next_press_].at_ns <= now_ns) {
      hand_over(presses[next_press_++].press);
    }
  }
  // Worked out before last_point_ns_ is overwritten. After a point at 5 ms, a second one at 5 ms
  // leaves held presses waiting, and one at 6 ms delivers them.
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
  const TimeOfDay time =
      playing(now_ns) ? time_of_day_at(playback_->clocks, now_ns, playback_->first_time) : real();
  if (recorder_) recorder_->clock(now_ns, time);
  return time;
}

std::optional<std::int64_t> SessionKeys::next_change_ns(std::int64_t now_ns) const {
  // An undelivered press comes first, even if it is already due.
  if (const std::optional<std::int64_t> press = next_event_ns()) return press;
  if (playback_ && now_ns < playback_->end_ns) return playback_->end_ns;
  return std::nullopt;
}

std::optional<std::int64_t> SessionKeys::next_event_ns() const {
  if (!playback_ || next_press_ >= playback_->presses.size()) return std::nullopt;
  return playback_->presses[next_press_].at_ns;
}

void SessionKeys::end(std::int64_t now_ns) {
  if (recorder_) recorder_->end(now_ns);
}

std::string SessionKeys::recording_ending(std::int64_t now_ns) const {
  return recorder_ ? recorder_->ending(now_ns) : std::string();
}

}  // namespace framberg
