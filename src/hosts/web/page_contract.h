#pragma once

// Everything the game in the web page and the page's JavaScript call on each other, listed here
// once for the game's side; web/page/contract.js lists the same for the page's side and checks at
// start that each call is answered, and a native test holds the two lists equal.
#include <cstdint>

// ---- The page's side: each answered by Module.page in the page's JavaScript.

// The page's clock in ms, running only while the page is visible.
double page_clock_ms();
// These two give the browser its turn until they end: the first at the page's clock's target or
// a little after, the second after `ms` or at the next key, whichever comes first.
void page_sleep_until(double target_ms);
void page_idle(double ms);
// The oldest key the page has waiting, as one entry of hosts/web/page_keys.h, into `buffer` of
// `size` bytes; its length in bytes, 0 when none waits.
int page_take_key(char* buffer, int size);
void page_open_display();
// The picture: a colour index a pixel, row by row, and the palette in 8-bit r, g, b a colour. The
// page learns the screen's sizes and the palette's with it, and repeats none of them.
void page_present(const std::uint8_t* pixels, const std::uint8_t* palette);
// A square wave from `start_ms` to `end_ms` on the page's clock.
void page_queue_tone(double start_ms, double end_ms, int frequency);
void page_silence();
// The time of day now: hours, minutes, seconds and hundredths, into `fields`.
void page_time_of_day(int* fields);
// The page's ?clock=, into `buffer`; its length in bytes. If it is no time of day, the game says
// why with the second.
int page_clock_parameter(char* buffer, int size);
void page_clock_refused(const char* message);
// The text of a recorded session the page hands over: the one to play from the start, or one the
// player picked, to be checked. Its length in bytes, then the text and a 0 into `buffer`.
int page_script_bytes();
void page_script_copy(char* buffer, int size);
void page_play_started();
void page_play_refused(const char* message);
void page_play_ended();
// The game stopped with `message`, or ended.
void page_stopped(const char* message);
void page_ended();
// Gives the browser its turn until the files the game saved are kept in the browser's storage
// (or that failed, which the page says).
void page_store_files();
// A cup was finished: the time of day its random numbers were seeded from ("HH:MM:SS.hh"),
// whether it was one player against the computer, and whether a code was on.
void page_cup_finished(const char* seeded_at, int one_player, int with_code);

// ---- The game's side: what the page calls, as Module._NAME (app/web_main.cpp makes them).
extern "C" {
// transcript.tsv of the session so far, as framberg-headless writes it.
const char* framberg_transcript();
// The keys and the seeds' times of day of the session so far as a key script.
const char* framberg_key_log();
// Each print's and each key's time on the game's clock and on the page's.
const char* framberg_clock_log();
// The game's clock now, in ms.
double framberg_game_ms();
// The session so far as the page saves it.
const char* framberg_session_file();
// Whether the page's script would play: "" or the message that names its first bad line.
const char* framberg_check_script();
// The most bytes a script may have.
double framberg_script_limit();
// The daily cup's clock of a UTC date, "HH:MM:SS.hh".
const char* framberg_daily_clock(int year, int month, int day);
}
