#pragma once

namespace framberg {

// What a target does once a save is complete, so that the save outlasts the program. A disk
// needs nothing more: each save has synced what it wrote. The page's files live in memory until
// they are flushed to the browser's storage.
class SaveFlush {
 public:
  virtual ~SaveFlush() = default;
  virtual void after_save() = 0;
};

}  // namespace framberg
