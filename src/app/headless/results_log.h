#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/output_file.h"
#include "runtime/cup_results.h"

namespace framberg {

// The cups of a run as the game scored them, written as JSON (--results):
//   {"format": "framberg-results 1", "cups": [CUP, ...]}
//   CUP   {"clock": "HH:MM:SS.hh" (the time of day its random numbers were seeded from),
//          "started_ms": MS, "mode": "one player" | "two players",
//          "codes": {"wind": BOOL, "opponent": BOOL}, "players": [NAME, NAME],
//          "jumps": [JUMP, ...], "end": END}
//   JUMP  {"ms": MS, "hill": N, "hill_name": TEXT, "round": N, "player": 1 | 2, "name": NAME,
//          "distance": METRES, "points": N, "total": N, "disqualified": BOOL}
//   END   {"state": "finished" | "abandoned", "ms": MS, "points": [N, N]} or
//         {"state": "unfinished"} for a cup the run left in progress
// Times are the game's clock in milliseconds with three decimals, as in the other logs; names
// are the game's code page 437 text as UTF-8.
class ResultsLog : public CupResultObserver {
 public:
  explicit ResultsLog(std::function<std::int64_t()> now_ns) : now_ns_(std::move(now_ns)) {}

  void on_cup_start(const CupStart& start) override;
  void on_jump(const JumpResult& jump) override;
  void on_cup_end(bool finished, const std::array<int, 2>& points) override;

  std::string json() const;

 private:
  struct End {
    bool finished = false;
    std::int64_t at_ns = 0;
    std::array<int, 2> points{};
  };
  struct Cup {
    CupStart start;
    std::int64_t started_ns = 0;
    std::vector<std::pair<std::int64_t, JumpResult>> jumps;
    std::optional<End> end;
  };

  std::function<std::int64_t()> now_ns_;
  std::vector<Cup> cups_;
};

[[nodiscard]] WriteResult write_results(const std::string& path, const ResultsLog& results);

}  // namespace framberg
