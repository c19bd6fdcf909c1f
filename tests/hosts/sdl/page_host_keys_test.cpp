// The page keeps from the game the keys the window keeps from it, and does with each what the
// window does: web/page/keys.js's host keys are the window's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/window_settings.h"
#include "hosts/sdl/sdl_keys.h"
#include "support/page_scripts.h"

namespace framberg::test {
namespace {

// What the window does with a key, by the page's names of it; "" for a key of the game's.
std::string window_change(SDL_Keycode key) {
  SDL_KeyboardEvent event{};
  event.keysym.sym = key;
  if (is_display_toggle(event)) return "full_screen";
  const std::vector<std::pair<HostKey, std::string>> names = {{HostKey::scale, "scale"},
                                                              {HostKey::mute, "mute"},
                                                              {HostKey::volume_down, "volume_down"},
                                                              {HostKey::volume_up, "volume_up"}};
  for (const auto& [host_key_of, name] : names) {
    if (host_key(event) == host_key_of) return name;
  }
  return "";
}

TEST(PageHostKeysTest, ThePagesHostKeysAreTheWindows) {
  const ScriptTable table = script_table(source_text("web/page/keys.js"), "hostKeys");
  ASSERT_FALSE(table.empty());
  std::map<std::string, std::string> page(table.begin(), table.end());
  // Only function keys are host keys, on the page as in the window.
  for (int n = 1; n <= 12; ++n) {
    const std::string name = std::string("F").append(std::to_string(n));
    EXPECT_EQ(page[name], window_change(SDLK_F1 + n - 1)) << name;
    page.erase(name);
  }
  EXPECT_TRUE(page.empty()) << page.begin()->first << " is no function key";
}

}  // namespace
}  // namespace framberg::test
