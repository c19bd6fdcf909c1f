#pragma once

namespace framberg {

struct Services;

// The maker's mark: plate, growing fans, the typed word, then a wait for SPACE. SPACE during the
// animation or the typing ends it at once.
void show_logo(Services& services);

}  // namespace framberg
