#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/stop.h"

namespace framberg {

// A run of one row waiting to have its neighbouring row in `direction` (-1 up, +1 down)
// examined.
struct FillRun {
  std::int16_t left;
  std::int16_t right;
  std::int16_t row;
  std::int8_t direction;
};

// The fill's bookkeeping: a first-in first-out ring of runs of fixed size, set aside once so
// that a fill never allocates. A fill that needs more stops the program.
class FillQueue {
 public:
  // Far more than any fill of the game keeps waiting at once.
  static constexpr std::size_t kCapacity = 65536;

  explicit FillQueue(std::size_t capacity = kCapacity) : runs_(capacity) {}

  bool empty() const { return count_ == 0; }
  void clear() { head_ = count_ = 0; }

  void push(int left, int right, int row, int direction) {
    if (count_ == runs_.size()) {
      stop("Out of memory");
    }
    runs_[(head_ + count_) % runs_.size()] = {
        static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
        static_cast<std::int16_t>(row), static_cast<std::int8_t>(direction)};
    ++count_;
  }

  FillRun pop() {
    const FillRun run = runs_[head_];
    head_ = (head_ + 1) % runs_.size();
    --count_;
    return run;
  }

 private:
  std::vector<FillRun> runs_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace framberg
