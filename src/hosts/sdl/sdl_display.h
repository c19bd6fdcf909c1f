#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/display_settings.h"
#include "hosts/common/picture_scaler.h"
#include "hosts/common/window_icon.h"
#include "hosts/sdl/wayland_canvas.h"
#include "runtime/screen.h"

namespace framberg {

// Starts SDL's video on a display a person can see. SDL would fall back to its off-screen or
// dummy driver and the game would run unseen, so those only when SDL_VIDEODRIVER asks for them.
// Throws GameStop "No display: ..." naming the display that could not be opened.
void start_video();
// Whether there is a display to open a window on, before anything else is done: start_video,
// left started for the window. Throws as start_video does.
void check_display();

// The window that shows the 320x200 screen: desktop full screen or a resizable window. The
// picture keeps its 4:3 shape with black bars, fitted as the settings' scale says. With a real
// GPU an SDL renderer draws it; without one the picture is scaled here into the window's surface
// and only the parts that changed are sent, so no GL library (a software renderer) is loaded.
// A display with no window surface of its own (Wayland without a GPU) gets the picture scaled
// here too, and only the parts that changed go to the compositor's shared memory (or, where that
// cannot be had, to a texture of the window's size that SDL's renderer shows 1:1).
class SdlDisplay {
 public:
  // Opens the window, with the icon unless it is empty; throws GameStop if there is no display
  // (start_video) or with SDL's message if it cannot.
  explicit SdlDisplay(const char* title, const DisplaySettings& settings = {},
                      const WindowIcon& icon = {});
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  void toggle_full_screen();
  bool full_screen() const { return full_screen_; }
  // The window's size when not full screen: as it is now, or as it will be on leaving full
  // screen.
  WindowSize windowed_size() const;
  void set_scale(Scale scale) {
    scale_ = scale;
    stale_ = true;
  }
  Scale scale() const { return scale_; }
  // The window was resized, uncovered or restored: its content must be drawn again.
  void invalidate() { stale_ = true; }
  bool minimised() const;
  void set_title(const char* title) { SDL_SetWindowTitle(window_, title); }
  // Shows the text in a message box of the desktop's over the window and returns once the player
  // has answered it; false at once where there is no desktop to show one on (an invisible
  // driver) or it cannot be shown.
  bool show_message(const char* title, const std::string& text);
  // Whether the screen differs from what the window last showed.
  bool differs_from_shown(const Screen& screen) const;
  // Draws the screen with its current palette into the window and shows it.
  void present(const Screen& screen);

 private:
  void set_icon(const WindowIcon& icon);
  // Places the window over the whole display; a full-screen request alone would leave it where
  // it is when no window manager runs.
  void cover_display();
  // Where the picture goes in a window of this size, as the scale says.
  PictureRect fit(int width, int height) const;
  // The shown screen through the renderer, whole.
  void present_rendered();
  // The screen into the window's surface: only what changed since the shown one, or the whole
  // window when it is stale, resized or the palette changed. Returns false if there is no
  // surface to draw into.
  bool present_to_surface(const Screen& screen);
  // The screen scaled here into a copy of the window's pixels, only what changed unless the
  // window is stale, resized or the palette changed, and shown through the Wayland canvas or the
  // window-sized texture. Returns false if nothing could be drawn.
  bool present_scaled(const Screen& screen);
  // The copy's changed areas into the texture, and the texture shown 1:1.
  bool show_scaled_texture(const std::vector<PictureRect>& areas);
  // What to draw again of a target of this size: all of it, or what the screen changed since the
  // shown one, scaled.
  std::vector<PictureRect> areas_to_draw(const Screen& screen, bool whole, PictureFilter filter,
                                         const PictureRect& placed, int width, int height) const;
  PictureFilter filter() const {
    return scale_ == Scale::sharp ? PictureFilter::sharp : PictureFilter::nearest;
  }
  void shown(const Screen& screen) {
    shown_pixels_ = screen.pixels();
    shown_palette_ = screen.palette();
    stale_ = false;
  }
  // The screen's texture drawn at whole multiples, for --scale sharp: the largest that fits the
  // picture. Nullptr when the renderer cannot draw into a texture; then it is scaled nearest.
  SDL_Texture* sharp_texture(const SDL_Rect& target);

  SDL_Window* window_ = nullptr;
  // Nullptr when the picture goes to the window's surface.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Scale scale_ = kDefaultScale;
  SDL_Texture* sharp_ = nullptr;
  int sharp_width_ = 0;
  int sharp_height_ = 0;
  bool full_screen_ = true;
  // Where the window goes when it leaves full screen.
  SDL_Rect windowed_{};
  bool stale_ = true;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_pixels_{};
  Palette shown_palette_{};
  // The surface path: the surface last drawn into (SDL makes a new one when the window's size
  // changes), and a 32-bit one to scale into when the window's pixels are not 8 bits a colour.
  SDL_Surface* drawn_surface_ = nullptr;
  int drawn_width_ = 0;
  int drawn_height_ = 0;
  SDL_Surface* staging_ = nullptr;
  // The picture scaled here where the window has no surface: into this copy of the window's
  // pixels, which goes to the compositor's shared memory (wayland_) or to texture_, then the
  // window's size. Unsent when the compositor still held both buffers.
  bool scaled_here_ = false;
  std::unique_ptr<WaylandCanvas> wayland_;
  bool unsent_ = false;
  std::vector<std::uint32_t> scaled_;
  int scaled_width_ = 0;
  int scaled_height_ = 0;
};

}  // namespace framberg
