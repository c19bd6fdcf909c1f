#pragma once

#include "runtime/save_flush.h"

namespace framberg {

// The page's files live in memory (the page mounts the browser's IndexedDB at the data folder):
// after each save they are written back to IndexedDB, and the game waits until they are, so
// that a page closed right after a save keeps it.
class IndexedDbFlush : public SaveFlush {
 public:
  void after_save() override;
};

}  // namespace framberg
