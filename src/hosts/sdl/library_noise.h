#pragma once

namespace framberg {

// The sound library SDL loads writes its own lines to standard error when there is no sound
// device ("ALSA lib ... Unknown PCM default", eight of them), which tell a player nothing and
// hide the game's own one-line message. Loaded first here, it is told to keep them; SDL then
// finds it loaded. Where it is not installed there is nothing to quieten.
void quiet_sound_library();

// Whether SDL's Wayland driver could reach a compositor: a socket named by WAYLAND_SOCKET, an
// absolute WAYLAND_DISPLAY, or a runtime folder (XDG_RUNTIME_DIR) to find it in. Without any of
// them the Wayland library only prints an error of its own for each try.
bool wayland_reachable();

}  // namespace framberg
