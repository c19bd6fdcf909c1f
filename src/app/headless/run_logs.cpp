#include "app/headless/run_logs.h"

#include <fstream>

namespace framberg {

std::string format_ms(std::int64_t ns) {
  const std::int64_t us = (ns + 500) / 1000;
  std::string fraction = std::to_string(us % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(us / 1000) + "." + fraction;
}

std::string escape_field(std::string_view text) {
  static constexpr char HexDigitTable[] = "0123456789ABCDEF";
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      field += "\\\\";
    } else if (c == '\t') {
      field += "\\t";
    } else if (c == '\n') {
      field += "\\n";
    } else if (byte >= 0x20 && byte < 0x7F) {
      field += c;
    } else {
      field += "\\x";
      field += HexDigitTable[byte >> 4];
      field += HexDigitTable[byte & 0xFU];
    }
  }
  return field;
}

bool write_transcript(const std::string& path, const std::vector<PrintRecord>& prints) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const PrintRecord& print : prints) {
    file << format_ms(print.at_ns) << '\t' << print.row << '\t' << print.column << '\t'
         << print.colour << '\t' << escape_field(print.text) << '\n';
  }
  file.close();
  return static_cast<bool>(file);
}

bool write_sound_log(const std::string& path, const std::vector<SoundItem>& sounds) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const SoundItem& item : sounds) {
    file << format_ms(item.start_ns) << '\t' << format_ms(item.end_ns) << '\t' << item.frequency
         << '\n';
  }
  file.close();
  return static_cast<bool>(file);
}

}  // namespace framberg
