/*
 * Carries the window's settings from one run to the next: what read_kept_settings returns must be
 * handed back to keep_settings, which builds the new file from the old record and text and from
 * the settings at the start and now.
 */
#include "app/framberg_settings.h"

#include <iostream>
#include <vector>

#include "app/data_folder.h"
#include "hosts/common/settings_file.h"
#include "session/escape_field.h"

namespace framberg {

KeptSettings read_kept_settings() {
  KeptSettings kept;
  kept.path = settings_file_path(process_environment());
  if (!kept.path) return kept;
  const SettingsRead read = read_settings_file(*kept.path);
  std::vector<SettingsProblem> problems = read.problems;
  kept.record = settings_record(read, problems);
  kept.text = read.text;
  std::cerr << settings_problem_text("framberg", *kept.path, problems);
  return kept;
}

void keep_settings(const KeptSettings& kept, const WindowSettings& start,
                   const WindowSettings& now) {
  if (!kept.path) return;
  const std::string text = settings_file_text(settings_to_keep(kept.record, start, now), kept.text);
  // A value here is the reason for a failure; an empty result means success.
  if (const auto failure = write_settings_file(*kept.path, text)) {
    std::cerr << "framberg: cannot write " << escape_field(*kept.path) << ": "
              << escape_field(*failure) << '\n';
  }
}

}  // namespace framberg
