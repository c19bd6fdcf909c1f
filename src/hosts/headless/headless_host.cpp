/*
 * Plays a game against a virtual clock, with its input given in advance. Waits and idle polls move
 * time through advance_to, which runs the checkpoints that fall due on the way. Presses reach the
 * keyboard from wait_until and poll_events, once attach has supplied one. The other calls from the
 * game touch the clock, which sets them apart from empty polling.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "runtime/keyboard.h"

namespace framberg {
namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// A session whose keys are all given in advance and that never hands over to a player.
SessionPlayback given_keys(TimeOfDay clock) {
  SessionPlayback playback;
  playback.end_ns = kNever;
  playback.first_time = clock;
  return playback;
}

}  // namespace

HeadlessHost::HeadlessHost(std::int64_t until_ns, TimeOfDay clock)
    : until_ns_(until_ns), keys_(given_keys(clock), std::nullopt) {}

void HeadlessHost::add_key(std::int64_t at_ns, std::string key) {
  add_key(at_ns, KeyPress{std::move(key)});
}

void HeadlessHost::add_key(std::int64_t at_ns, KeyPress press) {
  keys_.add_press(at_ns, std::move(press));
}

void HeadlessHost::add_clock(std::int64_t at_ns, TimeOfDay clock) { keys_.add_clock(at_ns, clock); }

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
  return clock_.now_ns();
}

void HeadlessHost::wait_until(std::int64_t t_ns) {
  something_happened();
  // A time already reached leaves the clock alone, but keys due by now are still delivered.
  if (t_ns > clock_.now_ns()) advance_to(t_ns);
  deliver_due_keys();
}

void HeadlessHost::poll_events() {
  run_due_checkpoints();
  deliver_due_keys();
}

void HeadlessHost::idle() {
  const bool keys_empty = keyboard_ == nullptr || keyboard_->empty();
  const std::optional<std::int64_t> next = next_event_ns();
  // With nothing ever to come, the polls go on one by one.
  advance_to(clock_.after_polls(clock_.empty_polls(screen_, keys_empty, next, next ? kNever : 1)));
}

// With 80 from keys_, a checkpoint at 50 and a limit of 100, the candidates are 80, 50 and 101, so
// the result is 50. Only the first checkpoint not yet run is looked at, which is why they must be
// added in time order.
std::optional<std::int64_t> HeadlessHost::next_event_ns() const {
  std::optional<std::int64_t> next = keys_.next_event_ns();
  const auto consider = [&next](std::int64_t t_ns) { next = next ? std::min(*next, t_ns) : t_ns; };
  if (next_checkpoint_ < checkpoints_.size()) consider(checkpoints_[next_checkpoint_].at_ns);
  // The first poll past the limit stops the clock at the limit itself.
  if (until_ns_ != kNever) consider(until_ns_ + 1);
  return next;
}

void HeadlessHost::queue_sound(const SoundItem& item) {
  something_happened();
  sounds_.push_back(item);
}

void HeadlessHost::silence_sound() {
  something_happened();
  // A tone cut short ends now.
  const std::int64_t now = clock_.now_ns();
  // At now = 50 an item from 20 to 80 ends at 50, one from 10 to 30 is unchanged, and one from 60
  // to 90 gets end 60: it stays recorded with no length.
  for (auto& item : sounds_) item.end_ns = std::min(item.end_ns, std::max(item.start_ns, now));
}

TimeOfDay HeadlessHost::time_of_day() {
  something_happened();
  return keys_.time_of_day(clock_.now_ns(), [] { return TimeOfDay{}; });
}

void HeadlessHost::on_print(int row, int column, int colour, std::string_view text) {
  something_happened();
  prints_.push_back({clock_.now_ns(), row, column, colour, std::string(text)});
}

void HeadlessHost::advance_to(std::int64_t t_ns) {
  // Reaching the limit exactly is allowed: with a limit of 100, 100 passes, while 101 sets the
  // clock to 100, runs the checkpoints due there and then throws.
  const bool past_limit = t_ns > until_ns_;
  clock_.move_to(past_limit ? until_ns_ : t_ns);
  run_due_checkpoints();
  if (past_limit) throw TimeLimitReached{};
}

void HeadlessHost::run_due_checkpoints() {
  while (next_checkpoint_ < checkpoints_.size() &&
         checkpoints_[next_checkpoint_].at_ns <= clock_.now_ns()) {
    // Advance first: an action may itself look at the host.
    auto& checkpoint = checkpoints_[next_checkpoint_++];
    something_happened();
    // A checkpoint that falls due before attach is used up without its action running.
    if (screen_ != nullptr) checkpoint.action(*screen_);
  }
}

void HeadlessHost::deliver_due_keys() {
  if (keyboard_ == nullptr) return;
  // A poll that delivers nothing must not count as activity.
  if (keys_.deliver(clock_.now_ns(), *keyboard_) > 0) something_happened();
}

}  // namespace framberg
