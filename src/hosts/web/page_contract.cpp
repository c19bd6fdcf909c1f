/*
 * Carries the game's calls over to Module.page, the object the page's JavaScript provides. Each
 * page_* function hands its arguments to one js_* import, whose body runs in JavaScript. Numbers
 * cross as they are, but a pointer arrives as an address in the module's memory: messages are
 * decoded into JavaScript strings and the script's text is encoded here, while the page itself
 * reads the pixels and palette and fills the other buffers.
 */
#include "hosts/web/page_contract.h"

#include <emscripten.h>

#include <tuple>

#include "runtime/screen.h"

// The imports are named js_* so that the names of page_contract.h stay plain C++ functions: an
// async import's symbol is not its function's name.
namespace {

EM_JS(double, js_clock_ms, (), { return Module.page.clockMs(); });
// Suspends the C++ caller until the page's promise settles, so the browser goes on running
// meanwhile. Without the await the call would come back at once.
EM_ASYNC_JS(void, js_sleep_until, (double target_ms), { await Module.page.sleepUntil(target_ms); });
EM_ASYNC_JS(void, js_idle, (double ms), { await Module.page.idle(ms); });
EM_JS(int, js_take_key, (char* buffer, int size), { return Module.page.takeKey(buffer, size); });
EM_JS(void, js_open_display, (), { Module.page.openDisplay(); });
EM_JS(void, js_present,
      (const std::uint8_t* pixels, const std::uint8_t* palette, int width, int height, int colours),
      { Module.page.present(pixels, palette, width, height, colours); });
EM_JS(void, js_queue_tone, (double start_ms, double end_ms, int frequency),
      { Module.page.queueTone(start_ms, end_ms, frequency); });
EM_JS(void, js_silence, (), { Module.page.silence(); });
// No size goes along: `fields` must have room for the four ints.
EM_JS(void, js_time_of_day, (int* fields), { Module.page.timeOfDay(fields); });
EM_JS(int, js_clock_parameter, (char* buffer, int size),
      { return Module.page.clockParameter(buffer, size); });
// UTF8ToString copies up to the 0, so the page's string stays good after the caller frees
// `message`.
EM_JS(void, js_clock_refused, (const char* message),
      { Module.page.clockRefused(UTF8ToString(message)); });
// Counts UTF-8 bytes without the closing 0: "é" gives 2 and needs a buffer of 3.
EM_JS(int, js_script_bytes, (), { return lengthBytesUTF8(Module.page.scriptText()); });
// `size` includes the closing 0: given only js_script_bytes(), stringToUTF8 would drop the last
// character, so pass one more. The text must not change between the two calls.
EM_JS(void, js_script_copy, (char* buffer, int size),
      { stringToUTF8(Module.page.scriptText(), buffer, size); });
EM_JS(void, js_play_started, (), { Module.page.playStarted(); });
EM_JS(void, js_play_refused, (const char* message),
      { Module.page.playRefused(UTF8ToString(message)); });
EM_JS(void, js_play_ended, (), { Module.page.playEnded(); });
EM_JS(void, js_stopped, (const char* message), { Module.page.stopped(UTF8ToString(message)); });
EM_JS(void, js_ended, (), { Module.page.ended(); });
EM_ASYNC_JS(void, js_store_files, (), { await Module.page.storeFiles(); });
// The flags go as 0 or 1: the page reads them as true or false.
EM_JS(void, js_cup_finished, (const char* seeded_at, int one_player, int with_code),
      { Module.page.cupFinished(UTF8ToString(seeded_at), one_player, with_code); });

}  // namespace

double page_clock_ms() { return js_clock_ms(); }
void page_sleep_until(double target_ms) { js_sleep_until(target_ms); }
void page_idle(double ms) { js_idle(ms); }
int page_take_key(char* buffer, int size) { return js_take_key(buffer, size); }
void page_open_display() { js_open_display(); }
// The sizes are filled in here from the game's own constants, the number of colours from the
// Palette type at compile time.
void page_present(const std::uint8_t* pixels, const std::uint8_t* palette) {
  js_present(pixels, palette, framberg::kScreenWidth, framberg::kScreenHeight,
             static_cast<int>(std::tuple_size_v<framberg::Palette>));
}
void page_queue_tone(double start_ms, double end_ms, int frequency) {
  js_queue_tone(start_ms, end_ms, frequency);
}
void page_silence() { js_silence(); }
void page_time_of_day(int* fields) { js_time_of_day(fields); }
int page_clock_parameter(char* buffer, int size) { return js_clock_parameter(buffer, size); }
void page_clock_refused(const char* message) { js_clock_refused(message); }
int page_script_bytes() { return js_script_bytes(); }
void page_script_copy(char* buffer, int size) { js_script_copy(buffer, size); }
void page_play_started() { js_play_started(); }
void page_play_refused(const char* message) { js_play_refused(message); }
void page_play_ended() { js_play_ended(); }
void page_stopped(const char* message) { js_stopped(message); }
void page_ended() { js_ended(); }
void page_store_files() { js_store_files(); }
void page_cup_finished(const char* seeded_at, int one_player, int with_code) {
  js_cup_finished(seeded_at, one_player, with_code);
}
