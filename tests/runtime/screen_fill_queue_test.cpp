/*
 * Checks that FillQueue returns runs first in, first out, and that pushing beyond its fixed
 * capacity raises a stop.
 */
#include <gtest/gtest.h>

#include "runtime/fill_queue.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

// One pop before the fourth push keeps the count at three, so every slot gets used.
TEST(ScreenFillQueue, HandsBackRunsInTheOrderQueuedAcrossTheWrap) {
  FillQueue queue(3);
  queue.push(1, 2, 3, -1);
  queue.push(4, 5, 6, 1);
  EXPECT_EQ(queue.pop().left, 1);
  queue.push(7, 8, 9, -1);
  queue.push(10, 11, 12, 1);  // wraps round the end of the ring
  const FillRun second = queue.pop();
  EXPECT_EQ(second.left, 4);
  EXPECT_EQ(second.right, 5);
  EXPECT_EQ(second.row, 6);
  EXPECT_EQ(second.direction, 1);
  EXPECT_EQ(queue.pop().left, 7);
  EXPECT_EQ(queue.pop().left, 10);
  EXPECT_TRUE(queue.empty());
}

TEST(ScreenFillQueue, StopsWithOutOfMemoryWhenFull) {
  FillQueue queue(2);
  queue.push(0, 1, 0, 1);
  queue.push(0, 1, 1, 1);
  try {
    queue.push(0, 1, 2, 1);
    ADD_FAILURE() << "no stop";
  } catch (const GameStop& stop) {
    EXPECT_STREQ(stop.what(), "Out of memory");
  }
  // clear must still work after the refused push.
  queue.clear();
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace framberg
