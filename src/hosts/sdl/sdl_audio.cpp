#include "hosts/sdl/sdl_audio.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "hosts/sdl/library_noise.h"

namespace framberg {

namespace {

constexpr int kWantedRate = 48000;
// 256 samples are 5.3 ms at 48000 Hz: with the lead of two buffers the tones sound about
// 11 ms after the game queues them, plus what the sound system adds.
constexpr Uint16 kWantedBufferSamples = 256;
constexpr std::int64_t kLeadBuffers = 2;
// When nothing sounds and the device clock has drifted this far from the host's, the timeline
// is set again; nobody hears it.
constexpr std::int64_t kDriftLimitBuffers = 4;
// The device closes this long after the last item queued has ended: far longer than the gaps
// between the items of a run, so a run never waits for the device.
constexpr std::int64_t kQuietNs = 1'000'000'000;

// The game goes on without sound; the player is told once, in one line.
void say_silent() { std::cerr << "framberg: no sound device: playing silently\n"; }

}  // namespace

SdlAudio::SdlAudio(std::function<std::int64_t()> clock_ns) : clock_ns_(std::move(clock_ns)) {
  quiet_sound_library();
  subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!subsystem_) {
    say_silent();
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kWantedBufferSamples;
  wanted.callback = &SdlAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    say_silent();
    return;
  }
  spec_ = wanted;
  spec_.freq = obtained.freq;
  spec_.samples = obtained.samples;
  tones_.emplace(obtained.freq, kLeadBuffers * obtained.samples,
                 kDriftLimitBuffers * obtained.samples);
  quiet_from_ns_ = now_ns() + kQuietNs;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::queue(const SoundItem& item) {
  if (!tones_) return;
  // Rests count too: they open the device before the tones that follow them.
  quiet_from_ns_ = std::max(quiet_from_ns_, item.end_ns + kQuietNs);
  const bool closed = device_ == 0;
  if (closed && !reopen()) return;
  if (item.frequency > 0) {
    SDL_LockAudioDevice(device_);
    tones_->add(item);
    SDL_UnlockAudioDevice(device_);
  }
  // The tone is in before the first buffer, which places it on the new timeline.
  if (closed && !held_) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::silence() {
  if (device_ == 0) {
    if (tones_) tones_->silence();
    return;
  }
  SDL_LockAudioDevice(device_);
  tones_->silence();
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::pause() {
  held_ = true;
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void SdlAudio::resume(std::int64_t paused_ns) {
  held_ = false;
  if (device_ == 0) {
    paused_ns_ += paused_ns;
    return;
  }
  SDL_LockAudioDevice(device_);
  paused_ns_ += paused_ns;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::close_if_quiet() {
  if (device_ == 0 || now_ns() < quiet_from_ns_) return;
  SDL_LockAudioDevice(device_);
  const bool idle = tones_->idle();
  SDL_UnlockAudioDevice(device_);
  // A tone that came late still sounds past its time: it ends first.
  if (!idle) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool SdlAudio::reopen() {
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &spec_, &obtained, 0);
  if (device_ == 0) {
    say_silent();
    tones_.reset();
    return false;
  }
  // It opens paused: its first buffer, once it runs, fixes the timeline again.
  tones_->restart();
  return true;
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int length) {
  static_cast<SdlAudio*>(self)->render(reinterpret_cast<std::int16_t*>(stream),
                                       length / static_cast<int>(sizeof(std::int16_t)));
}

void SdlAudio::render(std::int16_t* samples, int count) {
  tones_->render({samples, static_cast<std::size_t>(count)}, now_ns());
  const int level = level_;
  if (level >= 100) return;
  // Whole numbers, rounded towards zero alike on both halves of the wave.
  for (int i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(samples[i] * level / 100);
}

}  // namespace framberg
