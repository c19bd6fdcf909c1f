#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <thread>

#include "hosts/sdl/sdl_keys.h"
#include "runtime/cp437.h"
#include "runtime/keyboard.h"
#include "runtime/stop.h"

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
// Until the cost of showing a picture has been measured, assume a slow software renderer.
constexpr std::int64_t kFirstPresentCostNs = 4'000'000;
// The last stretch of a wait is spun, because sleeps overshoot.
constexpr std::int64_t kSpinNs = 1'000'000;
// A long wait still looks at the events and the picture this often.
constexpr std::int64_t kWaitSliceNs = 4'000'000;
// A key loop that has found no key this many times in a row is idling, not pacing anything.
constexpr int kBusyPolls = 100;
// An idling key loop sleeps until an event comes or the next picture may be shown, at most this
// long at a time.
constexpr std::int64_t kIdleSleepNs = kFrameNs;
// A paused game sleeps in the event queue this long at a time.
constexpr int kPausedSleepMs = 100;

constexpr const char* kTitle = "FRAMBERG LEAPERS";
constexpr const char* kPausedTitle = "FRAMBERG LEAPERS - paused (any key to go on)";

// Keys that only change others, and the first half of Alt+Enter: they leave the pause alone.
bool is_modifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

std::int64_t elapsed_ns(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start)
      .count();
}

TimeOfDay wall_time_of_day() {
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
  const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(now - seconds) / 10;
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths.count())};
}

// What an event means for the window, whether the game runs or is paused.
enum class WindowChange { none, closed, uncovered, focus_lost, focus_gained };

WindowChange window_change(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return WindowChange::closed;
  if (event.type != SDL_WINDOWEVENT) return WindowChange::none;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return WindowChange::closed;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      return WindowChange::uncovered;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      return WindowChange::focus_lost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return WindowChange::focus_gained;
    default:
      return WindowChange::none;
  }
}

}  // namespace

SdlHost::SdlHost(const DisplaySettings& display_settings)
    : SdlHost(WindowSettings{display_settings, {}}, {}) {}

SdlHost::SdlHost(const WindowSettings& settings, SettingsControl::Keep keep)
    : start_(std::chrono::steady_clock::now()),
      audio_([start = start_] { return elapsed_ns(start); }),
      display_settings_(settings.display),
      controls_(settings, std::move(keep)),
      present_cost_ns_(kFirstPresentCostNs) {
  audio_.set_level(sound_level(settings.sound));
}

SdlHost::~SdlHost() {
  // A change still waiting for its turn is kept on the way out.
  if (display_) controls_.flush(*display_);
  // However the session ended, its recording runs up to this moment.
  if (session_) session_->end();
}

void SdlHost::use_session(SessionKeys keys) { session_.emplace(std::move(keys), real_ns()); }

void SdlHost::attach(const Screen& screen, Keyboard& keys) {
  if (session_) session_->touch();
  screen_ = &screen;
  keys_ = &keys;
}

void SdlHost::open_display() {
  if (session_) session_->touch();
  if (display_) return;
  display_ = std::make_unique<SdlDisplay>("FRAMBERG LEAPERS", display_settings_);
  controls_.opened(*display_);
  gamepads_ = std::make_unique<SdlGamepads>();
  present();
}

std::int64_t SdlHost::real_ns() const { return elapsed_ns(start_) - paused_ns_; }

std::int64_t SdlHost::now_ns() { return session_ ? session_->now_ns() : real_ns(); }

void SdlHost::wait_until(std::int64_t t_ns) {
  idle_streak_ = 0;
  // On the game's timeline the wait ends as long after its start as the game's clock moves.
  const std::int64_t end_ns = session_ ? session_->wait_end(t_ns, real_ns()) : t_ns;
  for (;;) {
    pump_events();
    std::int64_t left = end_ns - real_ns();
    if (left <= kSpinNs) break;
    present_if_due(Moment::in_wait, left);
    left = end_ns - real_ns();
    if (left <= kSpinNs) break;
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(left - kSpinNs, kWaitSliceNs)));
  }
  while (real_ns() < end_ns) {
  }
  last_wait_end_ns_ = real_ns();
  if (session_) session_->wait_ended(t_ns, *keys_);
}

void SdlHost::poll_events() {
  pump_events();
  present_if_due(Moment::in_poll, 0);
  if (session_) session_->poll_events(*keys_);
}

void SdlHost::idle() {
  rest_idle();
  if (session_) session_->idle(real_ns(), screen_, *keys_);
}

void SdlHost::rest_idle() {
  if (++idle_streak_ < kBusyPolls) return;
  if (!display_) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(kIdleSleepNs));
    return;
  }
  const std::int64_t until_frame = last_present_ns_ + kFrameNs - real_ns();
  const auto sleep_ms =
      static_cast<int>((std::clamp(until_frame, kNsPerMs, kIdleSleepNs) + kNsPerMs - 1) / kNsPerMs);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, sleep_ms) != 0) handle_event(event);
}

TimeOfDay SdlHost::time_of_day() {
  return session_ ? session_->time_of_day(wall_time_of_day) : wall_time_of_day();
}

void SdlHost::queue_sound(const SoundItem& item) {
  audio_.queue(session_ ? session_->on_real_clock(item, real_ns()) : item);
}

void SdlHost::silence_sound() {
  if (session_) session_->touch();
  audio_.silence();
}

void SdlHost::on_print(int row, int column, int colour, std::string_view text) {
  if (session_) session_->touch();
  if (print_sink_) print_sink_({now_ns(), row, column, colour, std::string(text)});
}

void SdlHost::push_press(KeyPress press) {
  if (session_) {
    session_->press(std::move(press));
  } else {
    keys_->push(std::move(press));
  }
}

void SdlHost::pump_events() {
  if (!display_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle_event(event);
  deliver_pending_press();
  controls_.tick(*display_, kTitle);
}

void SdlHost::handle_event(const SDL_Event& event) {
  if (event.type != SDL_TEXTINPUT) deliver_pending_press();
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    controls_.display_changed();
  }
  switch (window_change(event)) {
    case WindowChange::closed:
      throw QuitRequested{};
    case WindowChange::uncovered:
      display_->invalidate();
      return;
    case WindowChange::focus_lost:
      hold_paused();
      return;
    case WindowChange::focus_gained:
    case WindowChange::none:
      break;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_PAUSE) {
        if (event.key.repeat == 0) hold_paused();
        break;
      }
      handle_key_down(event.key);
      break;
    case SDL_TEXTINPUT:
      handle_text(event.text.text);
      break;
    default:
      if (auto press = gamepads_->handle_event(event)) push_press(std::move(*press));
      break;
  }
}

void SdlHost::handle_key_down(const SDL_KeyboardEvent& event) {
  if (is_display_toggle(event)) {
    if (event.repeat == 0) display_->toggle_full_screen();
    controls_.display_changed();
    return;
  }
  if (controls_.key_down(event, *display_, audio_, kTitle, false)) return;
  if (auto key = key_without_text(event)) {
    push_press(KeyPress{std::move(*key), 0});
    return;
  }
  pending_place_digit_ = place_digit(event);
}

void SdlHost::handle_text(const char* text) {
  const char digit = pending_place_digit_;
  pending_place_digit_ = 0;
  bool first = true;
  for (const char character : utf8_to_cp437(text)) {
    // A digit typed is that digit; anything else keeps the digit of the key's place beside it.
    const bool typed_digit = character >= '0' && character <= '9';
    push_press(KeyPress{std::string(1, character), first && !typed_digit ? digit : '\0'});
    first = false;
  }
}

void SdlHost::hold_paused() {
  const std::int64_t paused_at = elapsed_ns(start_);
  audio_.pause();
  display_->set_title(kPausedTitle);
  for (bool paused = true; paused;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kPausedSleepMs) == 0) continue;
    switch (window_change(event)) {
      case WindowChange::closed:
        throw QuitRequested{};
      case WindowChange::focus_gained:
        paused = false;
        continue;
      case WindowChange::uncovered:
        display_->invalidate();
        if (screen_ != nullptr && !display_->minimised()) display_->present(*screen_);
        continue;
      case WindowChange::focus_lost:
      case WindowChange::none:
        break;
    }
    switch (event.type) {
      case SDL_KEYDOWN:
        // A held key repeating, or a modifier, is not a press to go on with; Alt+Enter and F11
        // switch the display and stay paused.
        if (event.key.repeat != 0 || is_modifier(event.key.keysym.sym)) break;
        if (is_display_toggle(event.key)) {
          display_->toggle_full_screen();
          controls_.display_changed();
          if (screen_ != nullptr) display_->present(*screen_);
          break;
        }
        // The volume, mute and scale keys act and stay paused too.
        if (controls_.key_down(event.key, *display_, audio_, kPausedTitle, true)) {
          if (screen_ != nullptr) display_->present(*screen_);
          break;
        }
        paused = false;
        // The text the resuming key typed follows it in the queue: it never reaches the game.
        SDL_PumpEvents();
        if (SDL_Event next;
            SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
          SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        }
        break;
      default:
        // A pad's push goes on as a key does, and is swallowed too; pads come and go meanwhile.
        if (gamepads_->handle_event(event)) paused = false;
        break;
    }
  }
  const std::int64_t paused_for = elapsed_ns(start_) - paused_at;
  paused_ns_ += paused_for;
  audio_.resume(paused_for);
  display_->set_title(kTitle);
  // Whatever the window showed meanwhile, the next frame draws it afresh.
  display_->invalidate();
}

void SdlHost::deliver_pending_press() {
  if (pending_place_digit_ == 0) return;
  push_press(KeyPress{{}, pending_place_digit_});
  pending_place_digit_ = 0;
}

void SdlHost::present_if_due(Moment moment, std::int64_t time_left_ns) {
  if (!display_ || screen_ == nullptr) return;
  const std::int64_t now = real_ns();
  const std::int64_t since_present = now - last_present_ns_;
  if (since_present < kFrameNs) return;
  // A wait must still end on time; a key loop between waits shows the picture only when the
  // waits are too short to show it in.
  const bool in_time = moment == Moment::in_wait ? time_left_ns > present_cost_ns_ + kPresentSpareNs
                                                 : now - last_wait_end_ns_ >= kPacedGapNs ||
                                                       since_present >= kStaleLimitNs;
  if (!in_time) return;
  if (display_->minimised()) return;
  if (!display_->differs_from_shown(*screen_)) {
    // Nothing new: look again a frame later.
    last_present_ns_ = now;
    return;
  }
  present();
}

void SdlHost::present() {
  const std::int64_t start = real_ns();
  display_->present(*screen_);
  last_present_ns_ = real_ns();
  // Remember the slowest recent present, forgetting old ones slowly.
  const std::int64_t cost = last_present_ns_ - start;
  present_cost_ns_ = std::max(cost, present_cost_ns_ - present_cost_ns_ / 8);
}

}  // namespace framberg
