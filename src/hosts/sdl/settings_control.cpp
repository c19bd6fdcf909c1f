/*
 * Keeps the player's settings in step between the host keys, the window and the Keep callback.
 * key_down works out the new settings, applies them and marks a change; tick puts the title back
 * and hands changes on once the gap has passed; flush skips the gap. opened must run first, as it
 * sets the kept_ that hand_on compares against.
 */
#include "hosts/sdl/settings_control.h"

#include <string>

#include "hosts/sdl/sdl_keys.h"

namespace framberg {
namespace {

// Long enough to read, short enough not to linger.
constexpr std::uint64_t kNoticeMs = 1500;
constexpr std::uint64_t kKeepGapMs = 1000;

}  // namespace

void SettingsControl::opened(const SdlDisplay& display) {
  start_.display.window_size = display.windowed_size();
  now_.display.window_size = start_.display.window_size;
  kept_ = start_;
}

bool SettingsControl::key_down(const SDL_KeyboardEvent& event, SdlDisplay& display, SdlAudio& audio,
                               const char* title, bool paused) {
  const HostKey key = host_key(event);
  if (key == HostKey::none) return false;
  // A held volume key goes on stepping; mute and scale switch once a press.
  if (event.repeat != 0 && (key == HostKey::mute || key == HostKey::scale)) return true;
  now_ = after_host_key(now_, key);
  audio.set_level(sound_level(now_.sound));
  if (display.scale() != now_.display.scale) display.set_scale(now_.display.scale);
  display.set_title((std::string(title) + " - " + host_key_notice(now_, key)).c_str());
  notice_until_ms_ = paused ? 0 : SDL_GetTicks64() + kNoticeMs;
  changed_ = true;
  return true;
}

void SettingsControl::tick(SdlDisplay& display, const char* title) {
  if (notice_until_ms_ == 0 && !changed_) return;
  const std::uint64_t now = SDL_GetTicks64();
  if (notice_until_ms_ != 0 && now >= notice_until_ms_) {
    display.set_title(title);
    notice_until_ms_ = 0;
  }
  // The first change goes out at once; after one kept at 5000 ms, a change at 5400 waits for the
  // first tick from 6000 on.
  if (changed_ && (!any_kept_ || now - kept_at_ms_ >= kKeepGapMs)) hand_on(display);
}

void SettingsControl::flush(const SdlDisplay& display) {
  if (changed_) hand_on(display);
}

void SettingsControl::hand_on(const SdlDisplay& display) {
  changed_ = false;
  // display_changed only sets a flag, so the window's state is read here.
  now_.display.full_screen = display.full_screen();
  now_.display.window_size = display.windowed_size();
  // A window dragged bigger and back within one gap ends equal to what was kept, so nothing goes
  // out.
  if (now_ == kept_) return;
  kept_ = now_;
  any_kept_ = true;
  kept_at_ms_ = SDL_GetTicks64();
  if (keep_) keep_(start_, now_);
}

}  // namespace framberg
