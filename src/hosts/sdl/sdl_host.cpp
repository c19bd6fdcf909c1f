#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <thread>

#include "hosts/common/paused_picture.h"
#include "hosts/sdl/sdl_keys.h"
#include "runtime/cp437.h"
#include "runtime/keyboard.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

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
    : RealClockHost(kWindowPacing),
      start_(std::chrono::steady_clock::now()),
      audio_([start = start_] { return elapsed_ns(start); }),
      display_settings_(settings.display),
      controls_(settings, std::move(keep)) {
  audio_.set_level(sound_level(settings.sound));
}

SdlHost::~SdlHost() {
  // A change still waiting for its turn is kept on the way out.
  if (display_) controls_.flush(*display_);
}

void SdlHost::show_display() {
  if (display_) return;
  display_ = std::make_unique<SdlDisplay>("FRAMBERG LEAPERS", display_settings_, icon_);
  controls_.opened(*display_);
  gamepads_ = std::make_unique<SdlGamepads>();
}

std::int64_t SdlHost::real_ns() { return elapsed_ns(start_) - paused_ns_; }

void SdlHost::sleep_until(std::int64_t real_ns) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(real_ns - SdlHost::real_ns()));
}

void SdlHost::rest_until(std::int64_t real_ns) {
  const std::int64_t rest_ns = std::max<std::int64_t>(kNsPerMs, real_ns - SdlHost::real_ns());
  if (!display_) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(rest_ns));
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>((rest_ns + kNsPerMs - 1) / kNsPerMs)) != 0) {
    handle_event(event);
  }
}

bool SdlHost::can_present() const { return display_ && !display_->minimised(); }

bool SdlHost::differs_from_shown(const Screen& screen) const {
  return display_->differs_from_shown(screen);
}

void SdlHost::present(const Screen& screen) { display_->present(screen); }

TimeOfDay SdlHost::real_time_of_day() { return wall_time_of_day(); }

void SdlHost::play_sound(const SoundItem& item) { audio_.queue(item); }

void SdlHost::stop_sound() { audio_.silence(); }

void SdlHost::pump_input() {
  audio_.close_if_quiet();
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
      if (auto pad_press = gamepads_->handle_event(event)) press(std::move(*pad_press));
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
    press(KeyPress{std::move(*key), 0});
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
    press(KeyPress{std::string(1, character), first && !typed_digit ? digit : '\0'});
    first = false;
  }
}

void SdlHost::hold_paused() {
  const std::int64_t paused_at = elapsed_ns(start_);
  audio_.pause();
  display_->set_title(kPausedTitle);
  // The title is hidden in full screen: the picture itself says it is paused.
  const auto show_paused = [this] {
    if (screen() != nullptr && !display_->minimised()) display_->present(paused_picture(*screen()));
  };
  show_paused();
  for (bool paused = true; paused;) {
    audio_.close_if_quiet();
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
        show_paused();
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
          show_paused();
          break;
        }
        // The volume, mute and scale keys act and stay paused too.
        if (controls_.key_down(event.key, *display_, audio_, kPausedTitle, true)) {
          show_paused();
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
  press(KeyPress{{}, pending_place_digit_});
  pending_place_digit_ = 0;
}

}  // namespace framberg
