// The file service on a root folder of its own, while the working folder is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/files.h"
#include "runtime/stop.h"
#include "support/temp_dir.h"

namespace framberg {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::TemporaryDirectory;

std::string stop_report_of(const auto& call) {
  try {
    call();
  } catch (const GameStop& stop) {
    return stop_report(stop);
  }
  return "no stop";
}

std::vector<std::string> files_below(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

constexpr std::array<std::string_view, 1> kFolders{"player1"};

TEST(FilesRoot, EachServiceResolvesTheGamesNamesBelowItsOwnRootAndNamesThemInItsStops) {
  const fs::path working = fs::current_path();
  ASSERT_FALSE(fs::exists(working / "player1"));
  const TemporaryDirectory first_folder;
  const TemporaryDirectory second_folder;
  const Files first(first_folder.path().string());
  // A root given with its final slash is the same folder.
  const Files second(second_folder.path().string() + "/");

  const std::array<FolderSetFile, 1> first_set{{{"player1\\name1.dat", "ANNA"}}};
  const std::array<FolderSetFile, 1> second_set{{{"player1/name1.dat", "BO"}}};
  first.place_folder_set("first-start", kFolders, first_set);
  second.place_folder_set("first-start", kFolders, second_set);
  first.write_text_file("player1\\suit1.dat", " 40");

  EXPECT_EQ(file_bytes(first_folder.path() / "player1" / "name1.dat"), "ANNA\r\n");
  EXPECT_EQ(file_bytes(second_folder.path() / "player1" / "name1.dat"), "BO\r\n");
  EXPECT_EQ(first.read_text_file("player1/name1.dat"), "ANNA");
  EXPECT_EQ(second.read_text_file("player1\\name1.dat"), "BO");
  EXPECT_TRUE(first.exists("player1\\suit1.dat"));
  EXPECT_FALSE(second.exists("player1/suit1.dat"));
  EXPECT_EQ(files_below(first_folder.path()),
            (std::vector<std::string>{"player1", "player1/name1.dat", "player1/suit1.dat"}));
  EXPECT_EQ(files_below(second_folder.path()),
            (std::vector<std::string>{"player1", "player1/name1.dat"}));
  EXPECT_FALSE(fs::exists(working / "player1"));

  // The player knows the game's names, not where the game keeps them.
  EXPECT_EQ(stop_report_of([&] { second.read_text_file("player1\\suit1.dat"); }),
            "player1/suit1.dat: File not found");
  EXPECT_EQ(stop_report_of([&] { second.write_text_file("player2\\name2.dat", "X"); }),
            "player2/name2.dat: Path not found");
}

// Counts the flushes and takes, at each, what the profile file holds then.
class RecordingFlush : public SaveFlush {
 public:
  explicit RecordingFlush(fs::path file) : file_(std::move(file)) {}
  void after_save() override { seen.push_back(fs::exists(file_) ? file_bytes(file_) : "(none)"); }

  std::vector<std::string> seen;

 private:
  fs::path file_;
};

TEST(FilesRoot, TheFlushComesAfterEachCompleteSaveAndNotAfterAFailedOne) {
  const TemporaryDirectory folder;
  RecordingFlush flush(folder.path() / "player1" / "name1.dat");
  const Files files(folder.path().string(), &flush);
  const std::array<FolderSetFile, 1> set{{{"player1\\name1.dat", "PLAYER 1"}}};

  files.place_folder_set("first-start", kFolders, set);
  files.write_text_file("player1\\name1.dat", "ANNA");
  EXPECT_EQ(stop_report_of([&] { files.write_text_file("player2/name2.dat", "X"); }),
            "player2/name2.dat: Path not found");
  // A set already in place is not moved again, and so not flushed.
  EXPECT_FALSE(files.finish_folder_set("first-start", kFolders));

  EXPECT_EQ(flush.seen, (std::vector<std::string>{"PLAYER 1\r\n", "ANNA\r\n"}));
}

}  // namespace
}  // namespace framberg
