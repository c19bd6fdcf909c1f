/*
 * Ties a game clock to a source of keys: the clock's current time decides what the key source
 * hands over. Keys reach the keyboard through deliver alone, after a wait or at an event poll.
 * Adding the clock's offset turns game time into real time.
 */
#include "session/session_timeline.h"

#include <utility>

namespace framberg {

SessionTimeline::SessionTimeline(SessionKeys keys, std::int64_t real_ns, std::int64_t catch_up_ns)
    : timeline_(real_ns, catch_up_ns), keys_(std::move(keys)) {}

std::int64_t SessionTimeline::now_ns() {
  timeline_.touch();
  return timeline_.now_ns();
}

std::int64_t SessionTimeline::wait_end(std::int64_t t_ns, std::int64_t real_ns) {
  return timeline_.wait_end(t_ns, real_ns);
}

void SessionTimeline::wait_ended(std::int64_t t_ns, Keyboard& keyboard) {
  // The clock moves first, because deliver asks for keys at its current time.
  timeline_.reach(t_ns);
  deliver(keyboard);
}

void SessionTimeline::poll_events(Keyboard& keyboard) { deliver(keyboard); }

void SessionTimeline::idle(std::int64_t real_ns, const Screen* screen, const Keyboard& keyboard) {
  timeline_.idle(real_ns, screen, keyboard.empty(), keys_.next_change_ns(timeline_.now_ns()));
}

TimeOfDay SessionTimeline::time_of_day(const std::function<TimeOfDay()>& real) {
  timeline_.touch();
  return keys_.time_of_day(timeline_.now_ns(), real);
}

SoundItem SessionTimeline::on_real_clock(const SoundItem& item, std::int64_t real_ns) {
  timeline_.touch();
  // Placed as the next wait will fall: behind the real clock by the catch-up at most, which the
  // sound's lead takes in.
  timeline_.keep_up(real_ns);
  const std::int64_t offset = timeline_.offset_ns();
  // One offset shifts both ends, so the length is kept: with offset 500, 100 to 300 becomes 600 to
  // 800.
  return {item.start_ns + offset, item.end_ns + offset, item.frequency};
}

std::optional<std::int64_t> SessionTimeline::next_event_real_ns() const {
  const std::optional<std::int64_t> next = keys_.next_change_ns(timeline_.now_ns());
  if (!next) return std::nullopt;
  return *next + timeline_.offset_ns();
}

void SessionTimeline::deliver(Keyboard& keyboard) {
  // A false result does not touch the clock, so such a poll leaves the idle rule alone.
  if (keys_.deliver(timeline_.now_ns(), keyboard)) timeline_.touch();
}

}  // namespace framberg
