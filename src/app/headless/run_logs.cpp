/*
 * Turns prints and sounds into tab-separated rows and hands each row to an OutputFile. Rows are
 * not checked one by one: a failed write shows only in what finish() returns.
 */
#include "app/headless/run_logs.h"

namespace framberg {

std::string format_ms(std::int64_t ns) {
  // For times from 0 up, adding 500 rounds to the nearest microsecond: 20600400 ns gives 20600 us,
  // "20.600". The fraction needs its zeros back, or 5 us would read "0.5".
  const std::int64_t us = (ns + 500) / 1000;
  std::string fraction = std::to_string(us % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(us / 1000) + "." + fraction;
}

std::string transcript_row(const PrintRecord& print) {
  return format_ms(print.at_ns) + '\t' + std::to_string(print.row) + '\t' +
         std::to_string(print.column) + '\t' + std::to_string(print.colour) + '\t' +
         escape_field(print.text) + '\n';
}

WriteResult write_transcript(const std::string& path, const std::vector<PrintRecord>& prints) {
  OutputFile file(path);
  for (const PrintRecord& print : prints) file.write(transcript_row(print));
  return file.finish();
}

WriteResult write_sound_log(const std::string& path, const std::vector<SoundItem>& sounds) {
  OutputFile file(path);
  for (const SoundItem& item : sounds) {
    file.write(format_ms(item.start_ns) + '\t' + format_ms(item.end_ns) + '\t' +
               std::to_string(item.frequency) + '\n');
  }
  return file.finish();
}

}  // namespace framberg
