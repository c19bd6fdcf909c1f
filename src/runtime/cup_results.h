#pragma once

#include <array>
#include <string>

#include "runtime/host.h"

namespace framberg {

// A jump as the cup scored it: confirmed with SPACE, or disqualified.
struct JumpResult {
  int hill = 0;  // 1..15
  std::string hill_name;
  int round = 0;   // 1..30
  int player = 0;  // 1 or 2
  std::string name;
  int distance = 0;  // whole metres, as shown
  int points = 0;    // what the jump added
  int total = 0;     // the player's points after it
  bool disqualified = false;
};

// How a cup began: the time of day its random numbers were seeded from, who jumps and under
// which codes.
struct CupStart {
  TimeOfDay seeded_at;
  bool one_player = false;  // player 2 is the computer
  bool wind_code = false;
  bool opponent_code = false;
  std::array<std::string, 2> names;
};

// Told of what the cup scores, for those who keep a record of results.
class CupResultObserver {
 public:
  virtual ~CupResultObserver() = default;
  virtual void on_cup_start(const CupStart& start) = 0;
  virtual void on_jump(const JumpResult& jump) = 0;
  // The winner screen was reached (finished), or ESC left a run (abandoned); the points then.
  virtual void on_cup_end(bool finished, const std::array<int, 2>& points) = 0;
};

// Where the cup reports its scoring; nothing happens when nobody observes.
class CupResults {
 public:
  void observe(CupResultObserver* observer) { observer_ = observer; }
  void cup_started(const CupStart& start) {
    if (observer_ != nullptr) observer_->on_cup_start(start);
  }
  void jump_scored(const JumpResult& jump) {
    if (observer_ != nullptr) observer_->on_jump(jump);
  }
  void cup_ended(bool finished, const std::array<int, 2>& points) {
    if (observer_ != nullptr) observer_->on_cup_end(finished, points);
  }

 private:
  CupResultObserver* observer_ = nullptr;
};

}  // namespace framberg
