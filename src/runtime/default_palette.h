#pragma once

#include "runtime/screen.h"

namespace framberg {

// The standard default palette of the 320x200 256-colour mode.
const Palette& default_palette();

}  // namespace framberg
