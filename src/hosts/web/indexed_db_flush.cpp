#include "hosts/web/indexed_db_flush.h"

#include "hosts/web/page_contract.h"

namespace framberg {

// A failure leaves the save in memory, where the game goes on with it.
void IndexedDbFlush::after_save() { page_store_files(); }

}  // namespace framberg
