// Music strings played one after another by the sound service on a headless host: the clock and
// the sound queue stay in order whatever the strings are. The service is built on its own, as a
// Services does it: a whole Services per input would spend the run building its screen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "hosts/headless/headless_host.h"
#include "runtime/music_parser.h"
#include "runtime/sound.h"
#include "runtime/stop.h"

using framberg::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view strings = framberg::fuzz::as_text(data, size);
  framberg::HeadlessHost host;
  framberg::Sound sound(host);
  std::int64_t last_now = host.now_ns();
  // The service keeps its music state to itself; the same parse from the same state follows it.
  framberg::MusicState state;
  // One string per line, as the game plays them: one call each.
  while (!strings.empty()) {
    const std::size_t end = strings.find('\n');
    const std::string_view music = strings.substr(0, end);
    strings.remove_prefix(end == std::string_view::npos ? strings.size() : end + 1);
    try {
      sound.play_music(music);
    } catch (const framberg::GameStop&) {
      continue;
    }
    state = framberg::parse_music(music, state).state;
    check(host.now_ns() >= last_now, "clock ran backwards", music);
    last_now = host.now_ns();
    if (state.foreground) {
      check(host.now_ns() >= sound.queue_end_ns(), "foreground string did not wait", music);
    }
  }
  std::int64_t previous_end = 0;
  for (const framberg::SoundItem& item : host.sounds()) {
    check(item.start_ns < item.end_ns, "sound item without duration");
    check(item.start_ns >= previous_end, "sound items overlap");
    previous_end = item.end_ns;
  }
  return 0;
}
