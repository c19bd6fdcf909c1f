// The page's key entries read into key presses as the window makes them of its keys: named keys,
// text in code page 437, and the digit printed on the key's place going with a press that typed
// something else or nothing.
#include "hosts/web/page_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/key_codes.h"

namespace framberg::test {
namespace {

using Presses = std::vector<std::pair<std::string, char>>;

Presses presses_of(std::string_view entry) {
  Presses presses;
  for (const KeyPress& press : page_key_presses(entry)) {
    presses.emplace_back(press.key, press.place_digit);
  }
  return presses;
}

TEST(PageKeysTest, ReadsEachEntryIntoThePressesTheWindowMakes) {
  struct Case {
    const char* label;
    std::string entry;
    Presses presses;
  };
  const std::vector<Case> cases = {
      {"a named key", "K-ENTER", {{"\r", 0}}},
      {"an arrow, by its scan code", "K-UP", {{std::string(kKeyUp), 0}}},
      {"a function key", "K-F12", {{std::string(FunctionKeyTable[11]), 0}}},
      {"Ctrl+C", "K-CTRL-C", {{"\x03", 0}}},
      {"a named key keeps a place digit it is given", "K5ENTER", {{"\r", '5'}}},
      {"a name no key has", "K-NOSUCHKEY", {}},
      {"a letter", "T-a", {{"a", 0}}},
      {"& on a French layout's 1 carries the 1", "T1&", {{"&", '1'}}},
      {"a digit typed is that digit alone", "T11", {{"1", 0}}},
      {"a digit typed on another place too", "T72", {{"2", 0}}},
      {"the keypad's 7 with NumLock off types nothing but its place", "T7", {{"", '7'}}},
      {"nothing typed on no place", "T-", {}},
      {"a letter beyond ASCII in code page 437", "T-\u00eb", {{"\x89", 0}}},
      {"\u00e9 on a French layout's 2 carries the 2", "T2\u00e9", {{"\x82", '2'}}},
      {"a character the code page lacks is dropped, place and all", "T3\u20ac", {}},
      {"an unknown kind", "X-a", {}},
      {"a place that is no digit", "Tx&", {}},
      {"no place", "K", {}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(presses_of(c.entry), c.presses) << c.label;
  }
}

}  // namespace
}  // namespace framberg::test
