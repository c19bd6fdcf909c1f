#pragma once

// Where the window game keeps its profiles when it is not told, and its settings.cfg: the one rule
// for every way it is started (the desktop entry, tools/play.sh, a terminal). Kept in the header so
// that the tests reach it without linking the window game.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace framberg {

// What the rule reads from the process's environment and the user database.
struct DataFolderEnvironment {
  std::optional<std::string> home;                  // HOME
  std::optional<std::string> xdg_data_home;         // XDG_DATA_HOME
  std::optional<std::string> account_home;          // this account's home in the user database
  std::optional<std::string> xdg_config_home = {};  // XDG_CONFIG_HOME
};

inline constexpr const char* kDataFolderName = "framberg-leapers";

// $XDG_..._HOME/framberg-leapers when that is absolute (a relative one is to be ignored, like an
// unset one); else HOME/`below_home`/framberg-leapers, where an unset, empty or relative HOME (a
// service, env -i) means the account's own home. A relative home would put the folder wherever
// the game was started. Nothing when no absolute home is found.
inline std::optional<std::string> user_folder(const std::optional<std::string>& xdg_home,
                                              const std::string& below_home,
                                              const DataFolderEnvironment& environment) {
  const auto under = [](std::string base, const std::string& rest) {
    if (!base.ends_with('/')) base += '/';
    return base + rest;
  };
  if (xdg_home && xdg_home->starts_with('/')) return under(*xdg_home, kDataFolderName);
  std::optional<std::string> home = environment.home;
  if (!home || !home->starts_with('/')) home = environment.account_home;
  if (!home || !home->starts_with('/')) return std::nullopt;
  return under(*home, below_home + "/" + kDataFolderName);
}

// --data-dir as given; else $XDG_DATA_HOME/framberg-leapers or ~/.local/share/framberg-leapers.
inline std::optional<std::string> data_folder(const std::optional<std::string>& data_dir,
                                              const DataFolderEnvironment& environment) {
  if (data_dir) return *data_dir;
  return user_folder(environment.xdg_data_home, ".local/share", environment);
}

// $XDG_CONFIG_HOME/framberg-leapers/settings.cfg or ~/.config/framberg-leapers/settings.cfg.
inline std::optional<std::string> settings_file_path(const DataFolderEnvironment& environment) {
  const std::optional<std::string> folder =
      user_folder(environment.xdg_config_home, ".config", environment);
  if (!folder) return std::nullopt;
  return *folder + "/settings.cfg";
}

// The environment of this process.
inline DataFolderEnvironment process_environment() {
  DataFolderEnvironment environment;
  if (const char* home = std::getenv("HOME")) environment.home = home;
  if (const char* data_home = std::getenv("XDG_DATA_HOME")) environment.xdg_data_home = data_home;
  if (const char* config = std::getenv("XDG_CONFIG_HOME")) environment.xdg_config_home = config;
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
    environment.account_home = account->pw_dir;
  }
  return environment;
}

}  // namespace framberg
