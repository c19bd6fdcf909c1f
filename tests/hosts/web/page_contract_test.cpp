// The contract between the game and the page, listed on each side, is the same on both: every
// call the game makes on Module.page (hosts/web/page_contract.cpp) is one the page answers
// (web/page/contract.js), and every call the page makes in the game is declared
// (hosts/web/page_contract.h) and exported by the web main.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/page_scripts.h"

namespace framberg::test {
namespace {

std::set<std::string> keys_of(const ScriptTable& table) {
  std::set<std::string> keys;
  for (const auto& [key, value] : table) keys.insert(key);
  return keys;
}

std::set<std::string> set_of(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

TEST(PageContractTest, ThePageAnswersEveryCallTheGameMakes) {
  const std::set<std::string> made =
      set_of(names_called(source_text("src/hosts/web/page_contract.cpp"), "Module.page."));
  const std::set<std::string> answered =
      keys_of(script_table(source_text("web/page/contract.js"), "gameCalls"));
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made, answered);
}

TEST(PageContractTest, TheGameDeclaresAndExportsEveryCallThePageMakes) {
  const std::set<std::string> made =
      keys_of(script_table(source_text("web/page/contract.js"), "pageCalls"));
  std::set<std::string> declared;
  for (std::string& name : names_before(source_text("src/hosts/web/page_contract.h"), "(")) {
    if (name.starts_with("framberg_")) declared.insert(std::move(name));
  }
  const std::set<std::string> exported =
      set_of(names_marked(source_text("src/app/web_main.cpp"), "EMSCRIPTEN_KEEPALIVE "));
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made, declared);
  EXPECT_EQ(made, exported);
}

}  // namespace
}  // namespace framberg::test
