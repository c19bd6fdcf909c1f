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
  const std::set<std::string> made = set_of(
      matches_of(source_text("src/hosts/web/page_contract.cpp"), R"(Module\.page\.(\w+)\()"));
  const std::set<std::string> answered =
      keys_of(script_table(source_text("web/page/contract.js"), "gameCalls"));
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made, answered);
}

TEST(PageContractTest, TheGameDeclaresAndExportsEveryCallThePageMakes) {
  const std::set<std::string> made =
      keys_of(script_table(source_text("web/page/contract.js"), "pageCalls"));
  const std::set<std::string> declared =
      set_of(matches_of(source_text("src/hosts/web/page_contract.h"), R"(\b(framberg_\w+)\(\);)"));
  const std::set<std::string> exported = set_of(matches_of(
      source_text("src/app/web_main.cpp"), R"(EMSCRIPTEN_KEEPALIVE [^(]*\b(framberg_\w+)\()"));
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made, declared);
  EXPECT_EQ(made, exported);
}

}  // namespace
}  // namespace framberg::test
