#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"

namespace framberg {

// The logs of a headless run, tab-separated, one row per line ending in "\n", no header row:
//   transcript.tsv  time (ms), row, column, text colour, text  -- one row per print_text
//   sound.tsv       start (ms), end (ms), frequency (Hz, 0 for a rest) -- one row per item
// Times are milliseconds with three decimals ("20.600"), rounded to the nearest microsecond.
std::string format_ms(std::int64_t ns);

// The text as one field: printable ASCII stays as it is, except that a backslash becomes "\\";
// a tab becomes "\t", a line feed "\n", and every other byte "\xNN" (two upper-case hex digits),
// so the box characters of the menu read "\xDA\xC4...".
std::string escape_field(std::string_view text);

// False if the file cannot be written.
[[nodiscard]] bool write_transcript(const std::string& path,
                                    const std::vector<PrintRecord>& prints);
[[nodiscard]] bool write_sound_log(const std::string& path, const std::vector<SoundItem>& sounds);

}  // namespace framberg
