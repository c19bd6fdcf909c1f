#pragma once

#include "runtime/save_flush.h"

namespace framberg {

// The page's files live in memory (the page keeps them in the browser's IndexedDB): after each
// save the files it changed are written back, and the game waits until they are, or until that
// failed or the browser did not answer in time, so that a page closed right after a save keeps it.
class IndexedDbFlush : public SaveFlush {
 public:
  void after_save() override;
};

}  // namespace framberg
