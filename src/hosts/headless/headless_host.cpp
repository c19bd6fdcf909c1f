#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "runtime/keyboard.h"

namespace framberg {

HeadlessHost::HeadlessHost(std::int64_t until_ns, TimeOfDay clock)
    : until_ns_(until_ns), clock_(clock) {}

void HeadlessHost::add_key(std::int64_t at_ns, std::string key) {
  add_key(at_ns, KeyPress{std::move(key)});
}

void HeadlessHost::add_key(std::int64_t at_ns, KeyPress press) {
  keys_.push_back({at_ns, std::move(press)});
}

void HeadlessHost::add_clock(std::int64_t at_ns, TimeOfDay clock) {
  clocks_.push_back({at_ns, clock});
}

void HeadlessHost::add_checkpoint(std::int64_t at_ns, std::function<void(const Screen&)> action) {
  checkpoints_.push_back({at_ns, std::move(action)});
}

void HeadlessHost::attach(const Screen& screen, Keyboard& keys) {
  something_happened();
  screen_ = &screen;
  keyboard_ = &keys;
}

std::int64_t HeadlessHost::now_ns() {
  something_happened();
  return now_ns_;
}

void HeadlessHost::wait_until(std::int64_t t_ns) {
  something_happened();
  if (t_ns > now_ns_) advance_to(t_ns);
  deliver_due_keys();
}

void HeadlessHost::poll_events() {
  run_due_checkpoints();
  deliver_due_keys();
}

// Each empty poll moves the clock on by kEmptyPollNs; a key loop seen idling is moved on to its
// next event at once.
void HeadlessHost::idle() {
  const bool keys_empty = keyboard_ == nullptr || keyboard_->empty();
  const std::int64_t polls = quiet_.empty_poll(screen_, keys_empty) ? polls_to_next_event() : 1;
  const std::int64_t room = std::numeric_limits<std::int64_t>::max() - now_ns_;
  advance_to(polls > room / kEmptyPollNs ? std::numeric_limits<std::int64_t>::max()
                                         : now_ns_ + polls * kEmptyPollNs);
}

std::int64_t HeadlessHost::polls_to_next_event() const {
  // The first poll at or after t_ns.
  const auto polls_until = [this](std::int64_t t_ns) -> std::int64_t {
    return t_ns <= now_ns_ ? 1 : (t_ns - now_ns_ - 1) / kEmptyPollNs + 1;
  };
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  std::int64_t polls = kNever;
  if (next_key_ < keys_.size()) polls = std::min(polls, polls_until(keys_[next_key_].at_ns));
  if (next_checkpoint_ < checkpoints_.size()) {
    polls = std::min(polls, polls_until(checkpoints_[next_checkpoint_].at_ns));
  }
  // The first poll past the limit, which stops the clock at the limit itself.
  if (until_ns_ != kNever) polls = std::min(polls, (until_ns_ - now_ns_) / kEmptyPollNs + 1);
  // With nothing ever to come, the polls go on one by one as they always did.
  return polls == kNever ? 1 : polls;
}

void HeadlessHost::queue_sound(const SoundItem& item) {
  something_happened();
  sounds_.push_back(item);
}

void HeadlessHost::silence_sound() {
  something_happened();
  // A tone cut short ends now.
  for (auto& item : sounds_) item.end_ns = std::min(item.end_ns, std::max(item.start_ns, now_ns_));
}

TimeOfDay HeadlessHost::time_of_day() {
  something_happened();
  // The last one set at or before now.
  const auto after = std::upper_bound(
      clocks_.begin(), clocks_.end(), now_ns_,
      [](std::int64_t t_ns, const TimedClock& timed) { return t_ns < timed.at_ns; });
  return after == clocks_.begin() ? clock_ : std::prev(after)->clock;
}

void HeadlessHost::on_print(int row, int column, int colour, std::string_view text) {
  something_happened();
  prints_.push_back({now_ns_, row, column, colour, std::string(text)});
}

void HeadlessHost::advance_to(std::int64_t t_ns) {
  const bool past_limit = t_ns > until_ns_;
  now_ns_ = past_limit ? until_ns_ : t_ns;
  run_due_checkpoints();
  if (past_limit) throw TimeLimitReached{};
}

void HeadlessHost::run_due_checkpoints() {
  while (next_checkpoint_ < checkpoints_.size() &&
         checkpoints_[next_checkpoint_].at_ns <= now_ns_) {
    // Advance first: an action may itself look at the host.
    auto& checkpoint = checkpoints_[next_checkpoint_++];
    something_happened();
    if (screen_ != nullptr) checkpoint.action(*screen_);
  }
}

void HeadlessHost::deliver_due_keys() {
  if (keyboard_ == nullptr) return;
  while (next_key_ < keys_.size() && keys_[next_key_].at_ns <= now_ns_) {
    something_happened();
    keyboard_->push(keys_[next_key_++].press);
  }
}

}  // namespace framberg
