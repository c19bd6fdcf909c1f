#include "hosts/sdl/sdl_display.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/display_colour.h"
#include "hosts/common/picture_fit.h"
#include "hosts/common/window_settings.h"
#include "hosts/sdl/gpu_probe.h"
#include "hosts/sdl/library_noise.h"
#include "hosts/sdl/wayland_canvas.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

constexpr int kDisplayTries = 5;
constexpr Uint32 kDisplayRetryMs = 100;

// SDL's message for what last failed; some of its failures leave none.
std::string sdl_reason() {
  const std::string reason = SDL_GetError();
  return reason.empty() ? "SDL gives no reason" : reason;
}

[[noreturn]] void stop_with_sdl_error(const char* what) {
  stop(std::string(what) + ": " + sdl_reason());
}

// Drivers that show nothing on any screen.
bool invisible_driver(std::string_view name) {
  for (const std::string_view invisible : {"offscreen", "dummy", "evdev"}) {
    if (name.size() == invisible.size() &&
        SDL_strncasecmp(name.data(), invisible.data(), invisible.size()) == 0) {
      return true;
    }
  }
  return false;
}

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

std::uint32_t argb(const PaletteEntry& entry) {
  return 0xFF000000U | (std::uint32_t{eight_bit_intensity(entry.red)} << 16) |
         (std::uint32_t{eight_bit_intensity(entry.green)} << 8) |
         std::uint32_t{eight_bit_intensity(entry.blue)};
}

// Whether to draw through an SDL renderer. A user's SDL_RENDER_DRIVER names one, and is obeyed;
// a user's SDL_FRAMEBUFFER_ACCELERATION is for the window's surface, and SDL obeys it there.
// Otherwise a renderer only on a real GPU: on the window's surface SDL would itself put a GL
// renderer behind it, so that is ruled out where GL could only be software.
bool use_renderer(SDL_Window* window) {
  if (!environment("SDL_RENDER_DRIVER").empty()) return true;
  if (!environment("SDL_FRAMEBUFFER_ACCELERATION").empty()) return false;
  const bool gpu = gpu_can_draw(window);
  if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return gpu;
}

}  // namespace

void start_video() {
  // The desktop entry's StartupWMClass names this class: a copy of the program under another
  // name must still match it. SDL reads it only from the environment; a value the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", "framberg", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "framberg", 0);
  if (!environment("SDL_VIDEODRIVER").empty()) {
    // Asked for by name: whatever it is, and SDL's own message if it fails.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) stop_with_sdl_error("No display");
    return;
  }
  // In SDL's order, each visible driver alone; the hint outranks an empty SDL_VIDEODRIVER. A
  // display server that is busy (many programs connecting at once) may refuse a connection for a
  // moment: a named display is tried a few times before it counts as missing.
  const int tries = environment("DISPLAY").empty() ? 1 : kDisplayTries;
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) SDL_Delay(kDisplayRetryMs);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const char* driver = SDL_GetVideoDriver(i);
      if (driver == nullptr || invisible_driver(driver)) continue;
      if (std::string_view(driver) == "wayland" && !wayland_reachable()) continue;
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

SdlDisplay::SdlDisplay(const char* title, const DisplaySettings& settings, const WindowIcon& icon)
    : scale_(settings.scale), full_screen_(settings.full_screen) {
  start_video();
  SDL_Rect display{0, 0, 960, 720};
  SDL_GetDisplayBounds(0, &display);
  // The window goes within the area that panels leave free.
  SDL_Rect usable = display;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  // A size remembered from a larger screen is cut to this one.
  const WindowSize size = settings.window_size
                              ? WindowSize{std::min(settings.window_size->width, usable.w),
                                           std::min(settings.window_size->height, usable.h)}
                              : first_window_size(usable.w, usable.h);
  windowed_ = {usable.x + (usable.w - size.width) / 2, usable.y + (usable.h - size.height) / 2,
               size.width, size.height};
  window_ = full_screen_ ? SDL_CreateWindow(title, display.x, display.y, display.w, display.h,
                                            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE)
                         : SDL_CreateWindow(title, windowed_.x, windowed_.y, windowed_.w,
                                            windowed_.h, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) stop_with_sdl_error("No window");
  SDL_SetWindowMinimumSize(window_, kSmallestWindow.width, kSmallestWindow.height);
  if (use_renderer(window_)) {
    // No vsync: presenting must never block the game's clock.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) stop_with_sdl_error("No renderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (texture_ == nullptr) stop_with_sdl_error("No texture");
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  } else {
    SDL_ClearError();
    if (SDL_GetWindowSurface(window_) == nullptr) {
      // SDL's Wayland driver has no window surface of its own where it may not use a GPU: the
      // picture is scaled here all the same, into the compositor's shared memory, or else into
      // a texture that a renderer only shows.
      const std::string no_surface = sdl_reason();
      wayland_ = WaylandCanvas::open(window_);
      if (!wayland_) {
        SDL_ClearError();
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
          stop("No window: the " + std::string(SDL_GetCurrentVideoDriver()) +
               " display gives it no surface (" + no_surface + ") and no renderer (" +
               sdl_reason() + ")");
        }
      }
      scaled_here_ = true;
    }
  }
  // Once the renderer is there: setting it up may have made the window afresh.
  if (icon.side > 0) set_icon(icon);
  SDL_ShowCursor(full_screen_ ? SDL_DISABLE : SDL_ENABLE);
  SDL_StartTextInput();
}

SdlDisplay::~SdlDisplay() {
  // Its buffers go before the window's surface does.
  wayland_.reset();
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::toggle_full_screen() {
  full_screen_ = !full_screen_;
  if (full_screen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    cover_display();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  // The pointer is only in the way over a full-screen picture.
  SDL_ShowCursor(full_screen_ ? SDL_DISABLE : SDL_ENABLE);
  stale_ = true;
}

WindowSize SdlDisplay::windowed_size() const {
  WindowSize size{windowed_.w, windowed_.h};
  if (!full_screen_) SDL_GetWindowSize(window_, &size.width, &size.height);
  // Only a size settings.cfg takes back is kept, whatever a window manager allowed.
  return {std::clamp(size.width, kSmallestWindow.width, kLargestWindowSide),
          std::clamp(size.height, kSmallestWindow.height, kLargestWindowSide)};
}

void SdlDisplay::cover_display() {
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
}

void SdlDisplay::set_icon(const WindowIcon& icon) {
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(icon.pixels.data()), icon.side, icon.side, 32,
      icon.side * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

bool SdlDisplay::show_message(const char* title, const std::string& text) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || invisible_driver(driver)) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text.c_str(), window_) == 0;
}

bool SdlDisplay::minimised() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool SdlDisplay::differs_from_shown(const Screen& screen) const {
  return stale_ || unsent_ || screen.pixels() != shown_pixels_ ||
         screen.palette() != shown_palette_;
}

PictureRect SdlDisplay::fit(int width, int height) const {
  return scale_ == Scale::integer ? fit_picture_integer(width, height) : fit_picture(width, height);
}

void SdlDisplay::present(const Screen& screen) {
  if (renderer_ == nullptr || scaled_here_) {
    // Without a surface (a window being remade) nothing is shown; the next change draws all.
    const bool drawn = scaled_here_ ? present_scaled(screen) : present_to_surface(screen);
    if (!drawn) stale_ = true;
    return;
  }
  shown(screen);
  present_rendered();
}

void SdlDisplay::present_rendered() {
  std::array<std::uint32_t, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = argb(shown_palette_[i]);
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) == 0) {
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* source = shown_pixels_.data() + y * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[source[x]];
    }
    SDL_UnlockTexture(texture_);
  }

  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect placed = fit(width, height);
  const SDL_Rect target{placed.x, placed.y, placed.width, placed.height};
  SDL_Texture* sharp = scale_ == Scale::sharp ? sharp_texture(target) : nullptr;
  if (sharp != nullptr) {
    SDL_SetRenderTarget(renderer_, sharp);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, sharp != nullptr ? sharp : texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

namespace {

// The picture's pixels that differ between two screens, as rectangles: the screen is cut into
// blocks, and the changed blocks of each band of rows are joined along the band.
constexpr int kBlockWidth = 16;
constexpr int kBlockHeight = 8;

std::vector<PictureRect> changed_blocks(
    const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& shown,
    const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& next) {
  std::vector<PictureRect> changed;
  for (int top = 0; top < kScreenHeight; top += kBlockHeight) {
    std::array<bool, kScreenWidth / kBlockWidth> blocks{};
    for (int y = top; y < top + kBlockHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
      if (std::equal(shown.begin() + row, shown.begin() + row + kScreenWidth, next.begin() + row)) {
        continue;
      }
      for (int x = 0; x < kScreenWidth; ++x) {
        if (shown[row + x] != next[row + x])
          blocks[static_cast<std::size_t>(x / kBlockWidth)] = true;
      }
    }
    for (std::size_t block = 0; block < blocks.size();) {
      if (!blocks[block]) {
        ++block;
        continue;
      }
      const std::size_t first = block;
      while (block < blocks.size() && blocks[block]) ++block;
      changed.push_back({static_cast<int>(first) * kBlockWidth, top,
                         static_cast<int>(block - first) * kBlockWidth, kBlockHeight});
    }
  }
  return changed;
}

// The picture's colours as pixels of this format.
PictureColours colours_as(const Palette& palette, const SDL_PixelFormat* format) {
  PictureColours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const PaletteEntry& entry = palette[i];
    colours[i] = SDL_MapRGB(format, eight_bit_intensity(entry.red),
                            eight_bit_intensity(entry.green), eight_bit_intensity(entry.blue));
  }
  return colours;
}

}  // namespace

std::vector<PictureRect> SdlDisplay::areas_to_draw(const Screen& screen, bool whole,
                                                   PictureFilter filter, const PictureRect& placed,
                                                   int width, int height) const {
  if (whole) return {{0, 0, width, height}};
  std::vector<PictureRect> areas;
  for (const PictureRect& block : changed_blocks(shown_pixels_, screen.pixels())) {
    const PictureRect area = scaled_area(filter, placed, block);
    if (area.width > 0 && area.height > 0) areas.push_back(area);
  }
  return areas;
}

bool SdlDisplay::present_to_surface(const Screen& screen) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  const bool whole = stale_ || surface != drawn_surface_ || surface->w != drawn_width_ ||
                     surface->h != drawn_height_ || screen.palette() != shown_palette_;
  // Scaled straight into the window's pixels when they are 8 bits a colour, else into a 32-bit
  // copy that SDL converts.
  const SDL_PixelFormat* format = surface->format;
  const bool direct =
      format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0;
  SDL_Surface* canvas = surface;
  if (!direct) {
    if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
      if (staging_ != nullptr) SDL_FreeSurface(staging_);
      staging_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (staging_ == nullptr) return false;
    }
    canvas = staging_;
  }
  const PictureColours colours = colours_as(screen.palette(), canvas->format);
  const PictureRect placed = fit(surface->w, surface->h);
  const std::vector<PictureRect> areas =
      areas_to_draw(screen, whole, filter(), placed, surface->w, surface->h);

  if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) return false;
  if (whole) SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
  const PixelTarget target{static_cast<std::uint32_t*>(canvas->pixels), canvas->pitch / 4,
                           canvas->w, canvas->h};
  for (const PictureRect& area : areas) {
    scale_picture(screen.pixels(), colours, filter(), placed, area, target);
  }
  if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);

  std::vector<SDL_Rect> rects;
  for (const PictureRect& area : areas) rects.push_back({area.x, area.y, area.width, area.height});
  if (!direct) {
    for (SDL_Rect& rect : rects) {
      SDL_Rect to = rect;
      SDL_BlitSurface(staging_, &rect, surface, &to);
    }
  }
  if (!rects.empty() &&
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
    return false;
  }
  shown(screen);
  drawn_surface_ = surface;
  drawn_width_ = surface->w;
  drawn_height_ = surface->h;
  return true;
}

bool SdlDisplay::present_scaled(const Screen& screen) {
  int width = 0;
  int height = 0;
  if (wayland_) {
    SDL_GetWindowSize(window_, &width, &height);
  } else if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    return false;
  }
  if (width <= 0 || height <= 0) return false;
  const bool resized = width != scaled_width_ || height != scaled_height_;
  if (resized) {
    scaled_width_ = 0;
    scaled_height_ = 0;
    if (!wayland_) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      if (texture_ == nullptr) return false;
      // Copied 1:1 and opaque: no blending, no filtering.
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    scaled_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    scaled_width_ = width;
    scaled_height_ = height;
  }
  const bool whole = resized || stale_ || screen.palette() != shown_palette_;
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  if (format == nullptr) return false;
  const PictureColours colours = colours_as(screen.palette(), format);
  const std::uint32_t black = SDL_MapRGB(format, 0, 0, 0);
  SDL_FreeFormat(format);
  const PictureRect placed = fit(width, height);
  const std::vector<PictureRect> areas =
      areas_to_draw(screen, whole, filter(), placed, width, height);
  if (whole) std::fill(scaled_.begin(), scaled_.end(), black);
  const PixelTarget target{scaled_.data(), width, width, height};
  for (const PictureRect& area : areas) {
    scale_picture(screen.pixels(), colours, filter(), placed, area, target);
  }
  shown(screen);
  // The compositor may still hold both buffers: these changes go with the next showing.
  unsent_ = wayland_ ? !wayland_->show(scaled_.data(), width, height, areas)
                     : !show_scaled_texture(areas);
  return true;
}

bool SdlDisplay::show_scaled_texture(const std::vector<PictureRect>& areas) {
  for (const PictureRect& area : areas) {
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    const std::uint32_t* first =
        scaled_.data() + static_cast<std::ptrdiff_t>(area.y) * scaled_width_ + area.x;
    if (SDL_UpdateTexture(texture_, &rect, first, scaled_width_ * 4) != 0) return false;
  }
  // The texture covers the window: its last frame's content is never needed.
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

SDL_Texture* SdlDisplay::sharp_texture(const SDL_Rect& target) {
  const int width = kScreenWidth * std::max(1, target.w / kScreenWidth);
  const int height = kScreenHeight * std::max(1, target.h / kScreenHeight);
  if (sharp_ != nullptr && width == sharp_width_ && height == sharp_height_) return sharp_;
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  SDL_RendererInfo info;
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
