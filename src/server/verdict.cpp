/*
 * Turns the JSON a replay wrote into a verdict. judge_replay puts each cup through a chain of
 * tests: one that passes them all is copied into the verdict, one that fails offers its reason to
 * not_counted. A single counting cup verifies the session, whatever the others were; with none,
 * the session is refused with the reason that was kept.
 */
#include "server/verdict.h"

#include <nlohmann/json.hpp>

#include "session/session_recorder.h"

namespace framberg::server {

Verdict refusal(std::string reason) {
  Verdict verdict;
  verdict.reason = std::move(reason);
  return verdict;
}

Verdict judge_replay(const std::string& results_json, const TimeOfDay& daily) {
  // With exceptions off, malformed text gives a discarded value, which the next test turns into a
  // refusal.
  const nlohmann::json results = nlohmann::json::parse(results_json, nullptr, false);
  if (results.is_discarded() || !results.is_object() ||
      results.value("format", "") != "framberg-results 1" || !results["cups"].is_array()) {
    return refusal("the replay gave no results");
  }
  const std::string clock = script_clock_time(daily);
  Verdict verdict;
  verdict.results = results_json;
  // Of the cups that did not count, the reason of the one that came nearest to counting.
  std::string why_not = "the session plays no cup";
  int nearest = 0;
  const auto not_counted = [&](int how_near, std::string why) {
    // On equal rank the first reason stays: cups ranked 1, 3, 3 report the second cup.
    if (how_near <= nearest) return;
    nearest = how_near;
    why_not = std::move(why);
  };
  try {
    for (const nlohmann::json& cup : results["cups"]) {
      const nlohmann::json& end = cup["end"];
      if (end["state"] != "finished") {
        not_counted(1, "its cup was not finished (" + end["state"].get<std::string>() + ")");
      } else if (cup["mode"] != "one player") {
        not_counted(2,
                    "its cup was for two players; the hall takes one player against the computer");
      } else if (cup["codes"]["wind"] == true || cup["codes"]["opponent"] == true) {
        not_counted(3, "its cup was played with a code");
      } else if (cup["clock"] != clock) {
        not_counted(4, "its cup was seeded at " + cup["clock"].get<std::string>() +
                           ", not at the day's clock " + clock);
      } else {
        CountedCup counted;
        counted.points = end["points"][0];
        counted.opponent_points = end["points"][1];
        for (const nlohmann::json& jump : cup["jumps"]) {
          if (jump["player"] != 1 || jump["disqualified"] == true) continue;
          counted.jumps.push_back({jump["hill"], jump["hill_name"], jump["distance"]});
        }
        verdict.cups.push_back(std::move(counted));
      }
    }
  } catch (const nlohmann::json::exception&) {
    // A value of the wrong type throws when converted, and cups already counted are dropped with
    // it.
    return refusal("the replay's results were not as expected");
  }
  // refusal builds a new verdict, so the results stored above are not carried into it.
  if (verdict.cups.empty()) return refusal(why_not);
  verdict.verified = true;
  return verdict;
}

}  // namespace framberg::server
