#pragma once

#include <cstdint>

#include "runtime/host.h"

namespace framberg::bench {

// A host that shows and sounds nothing and whose waits take no time: a benchmark that runs game
// code on it times the drawing alone.
class InstantHost : public Host {
 public:
  void attach(const Screen&, Keyboard&) override {}
  void open_display() override {}
  std::int64_t now_ns() override { return now_ns_; }
  void wait_until(std::int64_t t_ns) override {
    if (t_ns > now_ns_) now_ns_ = t_ns;
  }
  void poll_events() override {}
  void idle() override {}
  void queue_sound(const SoundItem&) override {}
  void silence_sound() override {}
  TimeOfDay time_of_day() override { return {}; }

 private:
  std::int64_t now_ns_ = 0;
};

}  // namespace framberg::bench
