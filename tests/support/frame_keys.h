#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support/test_services.h"

namespace framberg::test {

// The rest that opens every frame of a run: 12 periods, or 24 in a replay.
inline bool is_pacing_rest(const SoundItem& item) {
  constexpr std::int64_t kRestNs = 20'597'025;
  constexpr std::int64_t kReplayRestNs = 41'194'051;
  constexpr std::int64_t kSlackNs = 1'000;
  const std::int64_t length = item.end_ns - item.start_ns;
  return item.frequency == 0 &&
         (std::llabs(length - kRestNs) < kSlackNs || std::llabs(length - kReplayRestNs) < kSlackNs);
}

// Counts the frames of a run from the pacing rests in the host's sound log.
class FrameCounter {
 public:
  explicit FrameCounter(const HeadlessHost& host) : host_(host), scanned_(host.sounds().size()) {}

  // Frames begun since the counter was made or last restarted.
  int frames() {
    const auto& sounds = host_.sounds();
    for (; scanned_ < sounds.size(); ++scanned_) {
      if (is_pacing_rest(sounds[scanned_])) ++frames_;
    }
    return frames_;
  }
  void restart() {
    frames();
    frames_ = 0;
  }

 private:
  const HeadlessHost& host_;
  std::size_t scanned_;
  int frames_ = 0;
};

// Runs an action at every step of virtual time until the horizon; steps shorter than a frame's
// rest see every frame. The action may change between runs; the host's checkpoints must be added
// in time order, so they are added once.
class Ticker {
 public:
  Ticker(HeadlessHost& host, std::int64_t horizon_ns, std::int64_t step_ns = 1'000'000)
      : action_(std::make_shared<Action>()) {
    for (std::int64_t at = host.now_ns(); at <= horizon_ns; at += step_ns) {
      host.add_checkpoint(at, [action = action_](const Screen&) {
        if (*action) (*action)();
      });
    }
  }
  void set_action(std::function<void()> action) { *action_ = std::move(action); }

 private:
  using Action = std::function<void()>;
  std::shared_ptr<Action> action_;
};

// Hands each key to the keyboard during the rest of its frame, so that the frame whose move
// brings X to n reads the key given for n.
inline std::function<void()> keys_in_frames(TestServices& t, std::map<int, std::string> keys) {
  auto counter = std::make_shared<FrameCounter>(t.host);
  auto pending = std::make_shared<std::map<int, std::string>>(std::move(keys));
  return [&t, counter, pending] {
    const int frame = counter->frames();
    while (!pending->empty() && pending->begin()->first <= frame) {
      t.services.keys.push(pending->begin()->second);
      pending->erase(pending->begin());
    }
  };
}

}  // namespace framberg::test
