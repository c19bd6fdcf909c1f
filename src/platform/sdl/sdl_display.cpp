/*
 * Starts SDL video on a driver that shows something, unless the environment names one, and draws
 * the game's paletted screen in a window. start_video throws through stop when nothing can be
 * opened; both check_display and the constructor call it, and SDL counts the starts. present
 * copies the screen's pixels and palette, turns them into ARGB in a texture of the screen's own
 * size and scales that to the window, by way of a second texture in sharp mode. differs_from_shown
 * compares a screen with those copies, and stale_ forces a redraw when the window changed but the
 * picture did not.
 */
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display_colour.h"
#include "platform/sdl/picture_fit.h"
#include "platform/stop.h"

namespace framberg {
namespace {

constexpr int kDisplayTries = 5;
constexpr Uint32 kDisplayRetryMs = 100;

[[noreturn]] void stop_with_sdl_error(const char* what) {
  stop(std::string(what) + ": " + SDL_GetError());
}

// Drivers that show nothing on any screen.
bool invisible_driver(std::string_view name) {
  // The lengths must match first: comparing only the first characters would also take a longer
  // name that begins with "dummy". Case is ignored.
  for (const std::string_view invisible : {"offscreen", "dummy", "evdev"}) {
    if (name.size() == invisible.size() &&
        SDL_strncasecmp(name.data(), invisible.data(), invisible.size()) == 0) {
      return true;
    }
  }
  return false;
}

// An unset variable and an empty one both come back as "", so callers need only test for empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Why no visible driver started, in the terms a user sets: the display variables.
std::string missing_display() {
  const std::string x11 = environment("DISPLAY");
  if (!x11.empty()) return "cannot open display " + x11;
  const std::string wayland = environment("WAYLAND_DISPLAY");
  if (!wayland.empty()) return "cannot open Wayland display " + wayland;
  return "DISPLAY is not set";
}

// Opaque, in the byte order of the texture's ARGB8888 format: full red alone gives 0xFFFF0000.
std::uint32_t argb(const PaletteEntry& entry) {
  return 0xFF000000U | (std::uint32_t{eight_bit_intensity(entry.red)} << 16) |
         (std::uint32_t{eight_bit_intensity(entry.green)} << 8) |
         std::uint32_t{eight_bit_intensity(entry.blue)};
}

}  // namespace

void start_video() {
  if (!environment("SDL_VIDEODRIVER").empty()) {
    // Asked for by name: whatever it is, and SDL's own message if it fails.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) stop_with_sdl_error("No display");
    return;
  }
  // In SDL's order, each visible driver alone; the hint outranks an empty SDL_VIDEODRIVER. A
  // display server that is busy (many programs connecting at once) may refuse a connection for a
  // moment: a named display is tried a few times before it counts as missing.
  const int tries = environment("DISPLAY").empty() ? 1 : kDisplayTries;
  // With DISPLAY set there are up to five rounds over the drivers with a pause before each but the
  // first, so a missing display costs at least 4 x 100 ms before the message.
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) SDL_Delay(kDisplayRetryMs);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const char* driver = SDL_GetVideoDriver(i);
      if (driver == nullptr || invisible_driver(driver)) continue;
      // The hint names one driver, so a failure moves on to the next instead of letting SDL choose
      // an invisible one. If video is already running, the call below only adds to SDL's count and
      // succeeds.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    }
  }
  stop("No display: " + missing_display());
}

void check_display() {
  // Left open for the window to come: it then needs no second connection to the display.
  start_video();
}

SdlDisplay::SdlDisplay(const char* title, const DisplaySettings& settings)
    : scale_(settings.scale), full_screen_(settings.full_screen) {
  start_video();
  // These values are what is left to work with if SDL cannot give the bounds of the first display.
  SDL_Rect display{0, 0, 960, 720};
  SDL_GetDisplayBounds(0, &display);
  // The window goes within the area that panels leave free.
  SDL_Rect usable = display;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  const WindowSize size = first_window_size(usable.w, usable.h);
  // Centred in the usable area, whose own offset is added: an 800 wide window in an area 1000 wide
  // starting at x = 50 goes to x = 150. It is filled in for a full-screen start too, so that the
  // first toggle has a window to go back to.
  windowed_ = {usable.x + (usable.w - size.width) / 2, usable.y + (usable.h - size.height) / 2,
               size.width, size.height};
  window_ = full_screen_ ? SDL_CreateWindow(title, display.x, display.y, display.w, display.h,
                                            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE)
                         : SDL_CreateWindow(title, windowed_.x, windowed_.y, windowed_.w,
                                            windowed_.h, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) stop_with_sdl_error("No window");
  // No vsync: presenting must never block the game's clock.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) stop_with_sdl_error("No renderer");
  // Kept at the screen's own size whatever the window's, so a resize never needs a new one;
  // present rewrites it through a lock.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) stop_with_sdl_error("No texture");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_ShowCursor(full_screen_ ? SDL_DISABLE : SDL_ENABLE);
  // Characters arrive as text events, which key_without_text leaves to them; without this call
  // they might not come.
  SDL_StartTextInput();
}

// Textures belong to the renderer and the renderer to the window, so they go in that order.
// Destroying the renderer first would free the textures and leave their pointers dangling.
SdlDisplay::~SdlDisplay() {
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::toggle_full_screen() {
  full_screen_ = !full_screen_;
  if (full_screen_) {
    // Saved before cover_display moves and resizes the window; afterwards the old place would be
    // lost.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    cover_display();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // cover_display left the window at the display's size, so leaving full screen is not enough:
    // size and place are put back by hand.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  // The pointer is only in the way over a full-screen picture.
  SDL_ShowCursor(full_screen_ ? SDL_DISABLE : SDL_ENABLE);
  // The output size changed though the picture may not have, so differs_from_shown must report a
  // difference until the next present.
  stale_ = true;
}

// Uses the display the window is on now, which need not be the first one. If its bounds cannot be
// read, the window stays as it is.
void SdlDisplay::cover_display() {
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
}

bool SdlDisplay::minimised() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// The palette counts as well as the pixels: a fade changes the colours while every pixel keeps its
// index.
bool SdlDisplay::differs_from_shown(const Screen& screen) const {
  return stale_ || screen.pixels() != shown_pixels_ || screen.palette() != shown_palette_;
}

void SdlDisplay::present(const Screen& screen) {
  shown_pixels_ = screen.pixels();
  shown_palette_ = screen.palette();
  stale_ = false;

  // Each palette entry is converted once per frame, which leaves one table look-up for each pixel.
  std::array<std::uint32_t, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = argb(shown_palette_[i]);
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) == 0) {
    for (int y = 0; y < kScreenHeight; ++y) {
      // The pitch is in bytes and may be more than four times the width, so the row is found by
      // bytes before the cast to pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* source = shown_pixels_.data() + y * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[source[x]];
    }
    SDL_UnlockTexture(texture_);
  }

  int width = 0;
  int height = 0;
  // The renderer's output is measured in pixels, which on a high-density display can differ from
  // the window's size.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect fit =
      scale_ == Scale::integer ? fit_picture_integer(width, height) : fit_picture(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_Texture* sharp = scale_ == Scale::sharp ? sharp_texture(target) : nullptr;
  if (sharp != nullptr) {
    // Enlarges the picture by whole factors into the sharp texture. The target must go back to the
    // window before the clear below, or the bars and the final copy would not reach it.
    SDL_SetRenderTarget(renderer_, sharp);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black makes the bars around the picture and wipes what an earlier frame left
  // there.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, sharp != nullptr ? sharp : texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

// Takes the largest whole multiple of the screen that fits each side, but at least one. A 1000x800
// window gives a 1000x750 target, so the factors are 3 and 3 and the texture 960x600; the last
// stretch to 1000x750 is blended.
SDL_Texture* SdlDisplay::sharp_texture(const SDL_Rect& target) {
  const int width = kScreenWidth * std::max(1, target.w / kScreenWidth);
  const int height = kScreenHeight * std::max(1, target.h / kScreenHeight);
  // Reused from frame to frame; only a change of a whole factor needs a new texture, not every
  // resize.
  if (sharp_ != nullptr && width == sharp_width_ && height == sharp_height_) return sharp_;
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  // Cleared before the early returns, so that neither the destructor nor the next call meets a
  // destroyed texture.
  sharp_ = nullptr;
  SDL_RendererInfo info;
  // Without render targets the answer is null, and present then scales the plain texture straight
  // to the window.
  if (SDL_GetRendererInfo(renderer_, &info) != 0 ||
      (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
    return nullptr;
  }
  sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                             height);
  if (sharp_ == nullptr) return nullptr;
  // The whole factor is drawn nearest; only the last fraction is blended.
  SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  sharp_width_ = width;
  sharp_height_ = height;
  return sharp_;
}

}  // namespace framberg
