/*
 * Shows a picture on SDL's Wayland surface through shared-memory buffers, copying and announcing
 * only what changed. open() binds shm on an event queue of its own; show() then notes the changed
 * parts for the buffers and for the compositor, collects releases, fills a free buffer and commits
 * it. A buffer is out of reach from its commit until on_release clears its busy flag, so a call
 * can find none free; the noted parts then wait for the next call. The Wayland state lives in
 * Connection, whose address must not change, since the listeners are given pointers into it.
 */
#include "hosts/sdl/wayland_canvas.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <climits>
#include <cstring>
#include <utility>

namespace framberg {
namespace {

constexpr std::size_t kBufferCount = 2;
// More changed parts than this waiting for one buffer: it takes every pixel instead.
constexpr std::size_t kMostPending = 256;

void copy_rect(const std::uint32_t* from, std::uint32_t* to, int width, const PictureRect& rect) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    std::memcpy(to + row + rect.x, from + row + rect.x,
                static_cast<std::size_t>(rect.width) * sizeof(std::uint32_t));
  }
}

}  // namespace

struct WaylandCanvas::Connection {
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    // Held by the compositor until it says it is done with it.
    bool busy = false;
    // What changed since it was last drawn, unless it must take every pixel.
    bool whole = true;
    std::vector<PictureRect> pending;
  };

  // SDL's connection and surface; only the queue, shm and the buffers are ours.
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  wl_event_queue* queue = nullptr;
  wl_shm* shm = nullptr;
  std::array<Buffer, kBufferCount> buffers{};
  int width = 0;
  int height = 0;
  void* memory = MAP_FAILED;
  std::size_t size = 0;
  // What changed since the last commit: what the compositor must be told to draw again.
  bool damage_all = true;
  std::vector<PictureRect> damage;

  // Buffers and shm are proxies on the queue, so the queue has to go last.
  ~Connection() {
    drop_buffers();
    if (shm != nullptr) wl_shm_destroy(shm);
    if (queue != nullptr) wl_event_queue_destroy(queue);
  }

  static void on_global(void* data, wl_registry* registry, std::uint32_t name,
                        const char* interface, std::uint32_t) {
    auto* self = static_cast<Connection*>(data);
    if (self->shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
      self->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
  }
  static void on_global_remove(void*, wl_registry*, std::uint32_t) {}
  static void on_release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

  void drop_buffers() {
    for (Buffer& buffer : buffers) {
      if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
      // Back to whole and not busy: the next buffers hold no picture yet, and a destroyed
      // wl_buffer gets no release.
      buffer = Buffer{};
    }
    if (memory != MAP_FAILED) munmap(memory, size);
    memory = MAP_FAILED;
    // Size 0 matches no picture, so if make_buffers fails after this, the next show tries again.
    width = 0;
    height = 0;
  }

  bool make_buffers(int new_width, int new_height) {
    drop_buffers();
    const std::size_t stride = static_cast<std::size_t>(new_width) * sizeof(std::uint32_t);
    const std::size_t one = stride * static_cast<std::size_t>(new_height);
    // Wayland's shm sizes and offsets are signed 32-bit numbers. At 1920 x 1080 a row is 7680
    // bytes, one buffer 8294400 and the pool 16588800, with the second buffer starting at 8294400.
    if (one * kBufferCount > static_cast<std::size_t>(INT32_MAX)) return false;
    const int file = memfd_create("framberg-window", MFD_CLOEXEC);
    if (file < 0) return false;
    if (ftruncate(file, static_cast<off_t>(one * kBufferCount)) != 0) {
      close(file);
      return false;
    }
    memory = mmap(nullptr, one * kBufferCount, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (memory == MAP_FAILED) {
      close(file);
      return false;
    }
    size = one * kBufferCount;
    wl_shm_pool* pool = wl_shm_create_pool(shm, file, static_cast<std::int32_t>(size));
    // The mapping stands without the descriptor, and libwayland sends the compositor a duplicate
    // of its own.
    close(file);
    static const wl_buffer_listener kBufferListener{&Connection::on_release};
    for (std::size_t i = 0; i < kBufferCount; ++i) {
      Buffer& buffer = buffers[i];
      buffer.buffer =
          wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one), new_width, new_height,
                                    static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
      buffer.pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory) + i * one);
      wl_buffer_add_listener(buffer.buffer, &kBufferListener, &buffer);
    }
    wl_shm_pool_destroy(pool);
    width = new_width;
    height = new_height;
    damage_all = true;
    damage.clear();
    return true;
  }

  // The compositor's releases that have come, read without waiting: SDL reads the connection only
  // when it looks for input.
  void take_releases() {
    wl_display_dispatch_queue_pending(display, queue);
    // Refused while the queue still has undispatched events; the next call picks them up. After a
    // success a read or a cancel must follow, or other readers of the connection would wait on
    // this one.
    if (wl_display_prepare_read_queue(display, queue) != 0) return;
    wl_display_flush(display);
    pollfd ready{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) {
      // Reads for the whole connection: events for SDL land in SDL's queues and wait there, and
      // only ours is dispatched below.
      wl_display_read_events(display);
    } else {
      wl_display_cancel_read(display);
    }
    wl_display_dispatch_queue_pending(display, queue);
  }
};

WaylandCanvas::WaylandCanvas(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

WaylandCanvas::~WaylandCanvas() = default;

std::unique_ptr<WaylandCanvas> WaylandCanvas::open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  connection->display = info.info.wl.display;
  connection->surface = info.info.wl.surface;
  // Events of its own queue: SDL's event loop never calls these listeners.
  connection->queue = wl_display_create_queue(connection->display);
  if (connection->queue == nullptr) return nullptr;
  // What is made through the wrapper starts out on our queue, and so do shm, the pool and the
  // buffers made from it in turn; SDL's own display object stays on its queue.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(connection->display));
  if (wrapper == nullptr) return nullptr;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), connection->queue);
  wl_registry* registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  if (registry == nullptr) return nullptr;
  static const wl_registry_listener kRegistryListener{&Connection::on_global,
                                                      &Connection::on_global_remove};
  wl_registry_add_listener(registry, &kRegistryListener, connection.get());
  // The roundtrip waits until the announced globals have gone through on_global, so a null shm
  // after it means none was bound.
  const int answered = wl_display_roundtrip_queue(connection->display, connection->queue);
  wl_registry_destroy(registry);
  if (answered < 0 || connection->shm == nullptr) return nullptr;
  return std::unique_ptr<WaylandCanvas>(new WaylandCanvas(std::move(connection)));
}

bool WaylandCanvas::show(const std::uint32_t* pixels, int width, int height,
                         const std::vector<PictureRect>& changed) {
  Connection& c = *connection_;
  if (width <= 0 || height <= 0) return false;
  if ((width != c.width || height != c.height) && !c.make_buffers(width, height)) return false;
  // Both buffers note the change, whichever is drawn next. Say buffer 0 is shown, then part A goes
  // out in buffer 1 and part B in buffer 0 again: buffer 0 copies A and B, while the compositor is
  // told only of B.
  for (Connection::Buffer& buffer : c.buffers) {
    if (buffer.whole) continue;
    buffer.pending.insert(buffer.pending.end(), changed.begin(), changed.end());
    if (buffer.pending.size() > kMostPending) {
      buffer.whole = true;
      buffer.pending.clear();
    }
  }
  if (!c.damage_all) {
    c.damage.insert(c.damage.end(), changed.begin(), changed.end());
    if (c.damage.size() > kMostPending) c.damage_all = true;
  }

  c.take_releases();
  Connection::Buffer* free = nullptr;
  for (Connection::Buffer& buffer : c.buffers) {
    if (!buffer.busy) {
      free = &buffer;
      break;
    }
  }
  // The pending and damage lists stay as they are, so the next call that finds a free buffer makes
  // up for this one.
  if (free == nullptr) return false;
  if (free->whole) {
    std::memcpy(
        free->pixels, pixels,
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t));
  } else {
    for (const PictureRect& rect : free->pending) copy_rect(pixels, free->pixels, width, rect);
  }
  free->whole = false;
  free->pending.clear();

  // Attach and damage are held by the compositor and take effect together at the commit.
  wl_surface_attach(c.surface, free->buffer, 0, 0);
  // Buffer coordinates from version 4; before it, surface ones, which are the same at scale 1.
  const bool in_buffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(c.surface)) >= 4;
  const auto mark = [&](int x, int y, int w, int h) {
    if (in_buffer) {
      wl_surface_damage_buffer(c.surface, x, y, w, h);
    } else {
      wl_surface_damage(c.surface, x, y, w, h);
    }
  };
  if (c.damage_all) {
    mark(0, 0, width, height);
  } else {
    for (const PictureRect& rect : c.damage) mark(rect.x, rect.y, rect.width, rect.height);
  }
  wl_surface_commit(c.surface);
  free->busy = true;
  c.damage_all = false;
  c.damage.clear();
  // Sends the requests now; otherwise they could sit in the client's buffer until something else
  // flushes the connection.
  wl_display_flush(c.display);
  return true;
}

}  // namespace framberg
