#pragma once

#include <cstdint>

namespace framberg {

// How a host on a real clock sleeps, in its own terms.
struct Pacing {
  // An idling key loop rests this long at a time; input cuts the rest short.
  std::int64_t idle_rest_ns = 0;
  // A long wait still looks at the input and the picture this often.
  std::int64_t wait_slice_ns = 0;
  // The last stretch of a wait that is spun, because the host's sleeps overshoot; none for a
  // host whose sleeps end on time by themselves.
  std::int64_t spin_ns = 0;
  // While a session is kept, how far a wait may end late before the game's timeline on the real
  // clock moves later: up to this, the next waits end sooner and make it up. Less than the sound's
  // lead, so that a tone queued that late still sounds whole.
  std::int64_t catch_up_ns = 0;
};

// The window: an idle key loop sleeps a frame at most (60 a second), a long wait looks at the
// events and the picture every 4 ms, and its last 1 ms is spun, so it has no lateness to make up.
inline constexpr Pacing kWindowPacing{
    .idle_rest_ns = 16'666'667, .wait_slice_ns = 4'000'000, .spin_ns = 1'000'000};

// The page: no key loop changes the picture without a key, so an idle one hands the browser a
// tenth of a second at a time; a wait is one sleep on a browser timer, which ends up to a few ms
// late and is not spun: the waits after it make that up.
inline constexpr Pacing kPagePacing{.idle_rest_ns = 100'000'000,
                                    .wait_slice_ns = 3'600'000'000'000,
                                    .spin_ns = 0,
                                    .catch_up_ns = 6'000'000};

}  // namespace framberg
