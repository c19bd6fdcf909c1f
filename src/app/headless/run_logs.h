#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/output_file.h"
#include "hosts/headless/headless_host.h"
#include "session/escape_field.h"

namespace framberg {

// The logs of a headless run, tab-separated, one row per line ending in "\n", no header row:
//   transcript.tsv  time (ms), row, column, text colour, text  -- one row per print_text
//   sound.tsv       start (ms), end (ms), frequency (Hz, 0 for a rest) -- one row per item
// Times are milliseconds with three decimals ("20.600"), rounded to the nearest microsecond.
// The text is written as escape_field gives it.
std::string format_ms(std::int64_t ns);
// One line of transcript.tsv, with its line end.
std::string transcript_row(const PrintRecord& print);

// Each log is written whole or not at all (OutputFile); the result says why not.
[[nodiscard]] WriteResult write_transcript(const std::string& path,
                                           const std::vector<PrintRecord>& prints);
[[nodiscard]] WriteResult write_sound_log(const std::string& path,
                                          const std::vector<SoundItem>& sounds);

}  // namespace framberg
