/*
 * Collects a run's cup events in memory and turns them into one JSON text on request. Each cup
 * start opens a new entry; jumps and the cup's end go to the newest entry, stamped with the clock
 * at the moment they arrive, so the events must come in the order they happened. Building the text
 * only reads what was collected, and a cup that has no end yet is reported as unfinished.
 */
#include "app/headless/results_log.h"

#include <cstdio>

#include "app/headless/run_logs.h"
#include "runtime/cp437.h"
#include "session/session_recorder.h"

namespace framberg {
namespace {

// A JSON string of the game's text: each code page 437 byte as its character.
std::string json_text(const std::string& cp437) {
  std::string out = "\"";
  for (const char byte : cp437) {
    // Where char is signed, bytes from 0x80 up would be negative and fall into the control branch;
    // as unsigned, 0x81 goes on to the UTF-8 conversion.
    const auto code = static_cast<unsigned char>(byte);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += byte;
    } else if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
    } else {
      out += cp437_to_utf8(code);
    }
  }
  return out + '"';
}

const char* json_bool(bool value) { return value ? "true" : "false"; }

// Built by appending: GCC 12 warns falsely of a literal joined to a short string.
std::string json_pair(const std::array<int, 2>& values) {
  std::string out = "[";
  out.append(std::to_string(values[0])).append(", ").append(std::to_string(values[1]));
  return out.append("]");
}

// The time goes in unquoted, as a JSON number, while the names pass through json_text, which adds
// the quotes itself.
std::string jump_json(std::int64_t at_ns, const JumpResult& jump) {
  return "{\"ms\": " + format_ms(at_ns) + ", \"hill\": " + std::to_string(jump.hill) +
         ", \"hill_name\": " + json_text(jump.hill_name) +
         ", \"round\": " + std::to_string(jump.round) +
         ", \"player\": " + std::to_string(jump.player) + ", \"name\": " + json_text(jump.name) +
         ", \"distance\": " + std::to_string(jump.distance) +
         ", \"points\": " + std::to_string(jump.points) +
         ", \"total\": " + std::to_string(jump.total) +
         ", \"disqualified\": " + json_bool(jump.disqualified) + "}";
}

}  // namespace

void ResultsLog::on_cup_start(const CupStart& start) {
  cups_.push_back({start, now_ns_(), {}, std::nullopt});
}

void ResultsLog::on_jump(const JumpResult& jump) {
  // A jump that comes before a cup has started has no entry to join and is dropped.
  if (!cups_.empty()) cups_.back().jumps.emplace_back(now_ns_(), jump);
}

void ResultsLog::on_cup_end(bool finished, const std::array<int, 2>& points) {
  if (!cups_.empty()) cups_.back().end = End{finished, now_ns_(), points};
}

std::string ResultsLog::json() const {
  std::string out = "{\"format\": \"framberg-results 1\", \"cups\": [";
  for (std::size_t i = 0; i < cups_.size(); ++i) {
    const Cup& cup = cups_[i];
    const CupStart& start = cup.start;
    // The comma goes before each entry but the first, so none trails the last, which JSON would
    // reject.
    out += i == 0 ? "\n" : ",\n";
    out += "  {\"clock\": \"" + script_clock_time(start.seeded_at) +
           "\", \"started_ms\": " + format_ms(cup.started_ns) + ", \"mode\": \"" +
           (start.one_player ? "one player" : "two players") +
           "\",\n   \"codes\": {\"wind\": " + json_bool(start.wind_code) +
           ", \"opponent\": " + json_bool(start.opponent_code) + "}, \"players\": [" +
           json_text(start.names[0]) + ", " + json_text(start.names[1]) + "],\n   \"jumps\": [";
    for (std::size_t j = 0; j < cup.jumps.size(); ++j) {
      out += j == 0 ? "\n    " : ",\n    ";
      out += jump_json(cup.jumps[j].first, cup.jumps[j].second);
    }
    out += cup.jumps.empty() ? "],\n" : "\n   ],\n";
    if (cup.end) {
      out += std::string("   \"end\": {\"state\": \"") +
             (cup.end->finished ? "finished" : "abandoned") +
             "\", \"ms\": " + format_ms(cup.end->at_ns) +
             ", \"points\": " + json_pair(cup.end->points) + "}}";
    } else {
      out += "   \"end\": {\"state\": \"unfinished\"}}";
    }
  }
  out += cups_.empty() ? "]}\n" : "\n]}\n";
  return out;
}

WriteResult write_results(const std::string& path, const ResultsLog& results) {
  OutputFile file(path);
  file.write(results.json());
  return file.finish();
}

}  // namespace framberg
