#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window_pictures.h"
#include "window_session.h"

namespace framberg::test {

// A window test that watches the game's picture until it is the one wanted.
class PictureWatchingTest : public WindowTest {
 protected:
  // Looks at the window until its picture is the one wanted, for at most `timeout`; every
  // picture seen on the way goes into `seen`.
  std::optional<Picture> await(const std::function<bool(const Picture&)>& wanted,
                               std::vector<Picture>* seen = nullptr,
                               std::chrono::seconds timeout = std::chrono::seconds(60)) {
    for (const auto until = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < until && game_->running();) {
      const std::optional<Picture> picture = window_picture(shoot());
      if (!picture) continue;
      last_seen_ = *picture;
      if (seen != nullptr) seen->push_back(*picture);
      if (wanted(*picture)) return picture;
    }
    return std::nullopt;
  }
  std::optional<Picture> await_exactly(const Picture& expected) {
    return await([&](const Picture& picture) { return picture == expected; });
  }
  // For a failure message: how the last picture seen differs from the one expected.
  std::string last_seen_against(const Picture& expected) const {
    return "the window shows " + describe_differences(last_seen_, expected) +
           "; the game said: " + game_log();
  }

  Picture last_seen_;
};

}  // namespace framberg::test
