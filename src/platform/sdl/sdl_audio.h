#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/host.h"
#include "platform/live_tones.h"

namespace framberg {

// Sounds the items of the sound queue on the default audio device as square waves. Host-clock
// times reach the device through one timeline fixed when the audio starts, a short fixed lead
// ahead of the clock. Without an audio device it stays silent; the game's waits never depend on
// it.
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

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int length);
  void render(std::int16_t* samples, int count);

  std::function<std::int64_t()> clock_ns_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  // Only touched with the device locked, or from the audio callback.
  std::optional<LiveTones> tones_;
};

}  // namespace framberg
