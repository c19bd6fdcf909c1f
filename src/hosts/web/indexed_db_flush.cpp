#include "hosts/web/indexed_db_flush.h"

#include <emscripten.h>

namespace framberg {
namespace {

// A failure leaves the save in memory, where the game goes on with it; the page's tests count
// each flush.
EM_ASYNC_JS(void, page_store_files, (), {
  const error = await new Promise(function(resolve) { FS.syncfs(false, resolve); });
  if (error) console.warn("framberg: the profiles could not be stored:", error);
  window.framberg.saves++;
});

}  // namespace

void IndexedDbFlush::after_save() { page_store_files(); }

}  // namespace framberg
