#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "hosts/common/live_tones.h"
#include "runtime/host.h"

namespace framberg {

// Sounds the items of the sound queue on the default audio device as square waves. Host-clock
// times reach the device through one timeline fixed when the audio starts, a short fixed lead
// ahead of the clock. Without an audio device it stays silent; the game's waits never depend on
// it. A device kept open streams silence to the sound server every few milliseconds, so once
// nothing has been queued or sounded for a while it is closed, and the next item, a rest or a
// tone, opens it again: a run's rests come before its tones, so the device is running when they
// sound, on a timeline the same lead ahead.
class SdlAudio {
 public:
  // clock_ns is the host's clock; it is also read on the audio thread.
  explicit SdlAudio(std::function<std::int64_t()> clock_ns);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void queue(const SoundItem& item);
  // Stops the sound at once.
  void silence();
  // Holds the device where it is, and lets it go on where it stopped: the host clock did not
  // move for the game in the paused_ns between, so the timeline leaves them out too.
  void pause();
  void resume(std::int64_t paused_ns);
  // Closes the device once the game has been quiet long enough; call it often from the game's
  // thread (it only reads the clock until then).
  void close_if_quiet();
  // The loudness in per cent of the square waves' own, heard from the next buffer on; 0 is
  // silence while the tones go on, unheard, on their timeline.
  void set_level(int percent) { level_ = percent; }

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int length);
  void render(std::int16_t* samples, int count);
  // Opens the closed device again, paused, as it was first opened; false, and silent from then
  // on, if it cannot be had.
  bool reopen();
  std::int64_t now_ns() const { return clock_ns_() - paused_ns_; }

  std::function<std::int64_t()> clock_ns_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  // What the device gave the first time; it is asked for exactly that again.
  SDL_AudioSpec spec_{};
  // Only touched with the device locked or closed, or from the audio callback; empty without
  // a device.
  std::optional<LiveTones> tones_;
  // The host clock's time spent paused so far, left out of what it says.
  std::int64_t paused_ns_ = 0;
  // Held by pause(), until resume().
  bool held_ = false;
  // From this host time on, with nothing sounding, the device may close.
  std::int64_t quiet_from_ns_ = 0;
  std::atomic<int> level_ = 100;
};

}  // namespace framberg
