#pragma once

namespace framberg {

struct Platform;

// The maker's mark: plate, growing fans, the typed word, then a wait for SPACE. SPACE during the
// animation or the typing ends it at once.
void show_logo(Platform& platform);

}  // namespace framberg
