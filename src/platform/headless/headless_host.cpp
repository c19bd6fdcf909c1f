/*
 * Plays a scripted session on a simulated clock that moves only when the game waits or idles. Keys
 * and checkpoints fire once now_ns_ reaches them, each list walked by an index that only goes
 * forward, so entries must be added in time order.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <utility>

#include "platform/keyboard.h"

namespace framberg {

HeadlessHost::HeadlessHost(std::int64_t until_ns, TimeOfDay clock)
    : until_ns_(until_ns), clock_(clock) {}

void HeadlessHost::add_key(std::int64_t at_ns, std::string key) {
  keys_.push_back({at_ns, std::move(key)});
}

void HeadlessHost::add_checkpoint(std::int64_t at_ns, std::function<void(const Screen&)> action) {
  checkpoints_.push_back({at_ns, std::move(action)});
}

void HeadlessHost::attach(const Screen& screen, Keyboard& keys) {
  screen_ = &screen;
  keyboard_ = &keys;
}

void HeadlessHost::wait_until(std::int64_t t_ns) {
  if (t_ns > now_ns_) advance_to(t_ns);
  deliver_due_keys();
}

void HeadlessHost::poll_events() {
  run_due_checkpoints();
  deliver_due_keys();
}

// Without this step a loop polling for a key would stand still in time and never reach the next
// scripted one.
void HeadlessHost::idle() { advance_to(now_ns_ + kEmptyPollNs); }

// Silenced at 150, a tone from 100 to 200 ends at 150, and one due to start at 300 ends at 300,
// empty.
void HeadlessHost::silence_sound() {
  // A tone cut short ends now.
  for (auto& item : sounds_) item.end_ns = std::min(item.end_ns, std::max(item.start_ns, now_ns_));
}

void HeadlessHost::on_print(int row, int column, int colour, std::string_view text) {
  prints_.push_back({now_ns_, row, column, colour, std::string(text)});
}

void HeadlessHost::advance_to(std::int64_t t_ns) {
  const bool past_limit = t_ns > until_ns_;
  // Time stops exactly at the limit, so checkpoints due by then still run before the throw.
  now_ns_ = past_limit ? until_ns_ : t_ns;
  run_due_checkpoints();
  if (past_limit) throw TimeLimitReached{};
}

void HeadlessHost::run_due_checkpoints() {
  while (next_checkpoint_ < checkpoints_.size() &&
         checkpoints_[next_checkpoint_].at_ns <= now_ns_) {
    // Advance first: an action may itself look at the host.
    auto& checkpoint = checkpoints_[next_checkpoint_++];
    if (screen_ != nullptr) checkpoint.action(*screen_);
  }
}

void HeadlessHost::deliver_due_keys() {
  // Keys stay queued until a keyboard is attached, whereas checkpoints due without a screen are
  // used up.
  if (keyboard_ == nullptr) return;
  while (next_key_ < keys_.size() && keys_[next_key_].at_ns <= now_ns_) {
    keyboard_->push(keys_[next_key_++].key);
  }
}

}  // namespace framberg
