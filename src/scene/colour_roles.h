#pragma once

namespace framberg {

// Colour indices with a meaning shared by the picture and the jump: the jump senses the ground by
// reading these back from the screen.
inline constexpr float kSkyColour = 53;            // the sky, and every wipe
inline constexpr float kInrunSurfaceColour = 140;  // the in-run's running surface: ground
inline constexpr float kHillLineColour = 30;       // the landing hill's line: ground
inline constexpr float kSnowColour = 15;           // the snow below the hill line
inline constexpr float kHiddenTextColour = 16;     // text printed only to be copied
inline constexpr float kSkiColour = 24;            // the jumper's skis

}  // namespace framberg
