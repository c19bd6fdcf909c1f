#pragma once

#include <cstdint>
#include <string_view>

namespace framberg {

class Host;

// Music state kept from one play_music call to the next.
struct MusicState {
  enum class Articulation { normal, legato, staccato };
  int tempo = 120;
  int length = 4;
  int octave = 4;
  Articulation articulation = Articulation::normal;
  bool foreground = true;
};

// The sound queue and the music macro language. The queue is the game's only clock: foreground
// strings wait on the host's clock until everything queued has sounded.
class Sound {
 public:
  explicit Sound(Host& host);

  void play_music(std::string_view music);
  void play_tone(int frequency, float ticks);

  // Host-clock time at which the last queued item ends.
  std::int64_t queue_end_ns() const;

 private:
  // Queues an item of this many units (frequency 0: a silence) after everything queued so far.
  void queue(int units, int frequency);
  void wait_until_empty();

  Host& host_;
  MusicState state_;
  // The queue's timeline: items chained in whole periods from an anchor on the host clock.
  std::int64_t anchor_ns_ = 0;
  std::int64_t periods_since_anchor_ = 0;
};

}  // namespace framberg
