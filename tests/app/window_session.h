#pragma once

// The real framberg window under a virtual X server, for the window tests: the server, the game
// started in a folder of its own, keys through xdotool, screenshots through ImageMagick, and a
// close request as a window manager sends it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define FRAMBERG_HAVE_XLIB 1
#endif

namespace framberg::test {

inline constexpr int kDisplayWidth = 1280;
inline constexpr int kDisplayHeight = 1024;

inline std::string framberg_binary() {
  return (std::filesystem::path(FRAMBERG_HEADLESS_BIN).parent_path() / "framberg").string();
}

inline bool on_path(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What a shell command prints, without its last line end.
inline std::string output_of(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// An Xvfb server on the first free display number, which it reports itself.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = kDisplayWidth, int height = kDisplayHeight) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 size + "x24", "-nolisten", "tcp"},
        ChildProcess::Options{});
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    char c = 0;
    while (poll(&ready, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (server_) {
      server_->terminate();
      server_->wait_for_exit(std::chrono::seconds(5));
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty if the server did not start.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

// Openbox on one virtual display, for the few tests that need a window manager (minimising);
// the others run without one. It reads its stock settings, never the tester's own.
class WindowManager {
 public:
  WindowManager(const std::string& display, const std::filesystem::path& folder) {
    ChildProcess::Options options;
    options.folder = folder.string();
    options.environment = {{"DISPLAY", display}, {"XDG_CONFIG_HOME", (folder / "wm").string()}};
    options.unset = {"SESSION_MANAGER"};
    options.output = (folder / "openbox.log").string();
    manager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
                                              options);
    // It manages windows once it has named its check window on the root window.
    const std::string check = "DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager_->running() && std::chrono::steady_clock::now() < until) {
      if (output_of(check + " 2>/dev/null").find("window id") != std::string::npos) {
        ready_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~WindowManager() {
    manager_->terminate();
    manager_->wait_for_exit(std::chrono::seconds(5));
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool ready() const { return ready_; }

 private:
  std::unique_ptr<ChildProcess> manager_;
  bool ready_ = false;
};

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// The whole display, read from ImageMagick's PPM output (or any other binary PPM).
class DisplayShot {
 public:
  DisplayShot(const std::string& display, const std::filesystem::path& file) {
    if (std::system(("DISPLAY=" + display + " import -window root -depth 8 ppm:" + file.string() +
                     " 2>/dev/null")
                        .c_str()) != 0) {
      return;
    }
    read(file);
  }
  // A shot already taken, as a PPM file.
  explicit DisplayShot(const std::filesystem::path& file) { read(file); }
  bool valid() const { return !pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

 private:
  void read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> width_ >> height_ >> max;
    in.get();
    if (magic != "P6" || max != 255) return;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 3);
    in.read(reinterpret_cast<char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
    if (!in) pixels_.clear();
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> pixels_;
};

// In a sanitizer build the X, D-Bus and GL libraries leave allocations behind at exit that are
// not the game's; counted as leaks they would change the exit status under test.
inline std::string without_leak_checks() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string(options != nullptr && *options != '\0' ? std::string(options) + ":" : "") +
         "detect_leaks=0";
}

// What a sanitizer writes when it finds a fault.
inline bool has_sanitizer_report(const std::string& log) {
  return log.find("Sanitizer") != std::string::npos ||
         log.find("runtime error:") != std::string::npos;
}

#ifdef FRAMBERG_HAVE_XLIB
// Xlib's own handler ends the process on an error; a failed request only fails the test.
inline int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Asks the window to close as a window manager's close button does: WM_DELETE_WINDOW. Xlib is
// loaded at run time, so the tests need no X11 library to link.
inline bool send_close_request(const std::string& display_name, unsigned long window) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  if (xlib == nullptr) return false;
  if (const auto set_handler =
          reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(xlib, "XSetErrorHandler"))) {
    set_handler(&ignore_x_error);
  }
  const auto open_display = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(xlib, "XOpenDisplay"));
  const auto intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
  const auto send_event = reinterpret_cast<decltype(&XSendEvent)>(dlsym(xlib, "XSendEvent"));
  const auto close_display =
      reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(xlib, "XCloseDisplay"));
  bool sent = false;
  if (open_display && intern_atom && send_event && close_display) {
    if (Display* display = open_display(display_name.c_str())) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = intern_atom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(intern_atom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      sent = send_event(display, window, False, NoEventMask, &event) != 0;
      close_display(display);  // flushes the request
    }
  }
  dlclose(xlib);
  return sent;
}
#endif

// A test with its own X server and a folder to run the game in. Skipped where no X server can be
// started (Xvfb missing or failing), the window program is not built or a tool is missing.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(framberg_binary())) {
      GTEST_SKIP() << "framberg is not built (FRAMBERG_BUILD_SDL=OFF)";
    }
    if (!on_path("Xvfb")) GTEST_SKIP() << "no X server can be started: Xvfb is not installed";
    for (const char* tool : {"xdotool", "import"}) {
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    display_ = std::make_unique<VirtualDisplay>();
    if (display_->name().empty()) GTEST_SKIP() << "no X server can be started: Xvfb failed";
  }

  // Starts the game in the run folder, its data folder, with `arguments` after them, and waits
  // for its window.
  void start_game(const std::vector<std::string>& arguments = {}) {
    ChildProcess::Options options;
    options.folder = dir_.path().string();
    // The settings.cfg of the run folder too, never the tester's own.
    options.environment = {{"DISPLAY", display_->name()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", config_home().string()},
                           {"ASAN_OPTIONS", without_leak_checks()}};
    options.output = dir_.file("framberg.log");
    // The run folder is its data folder, never the tester's own.
    std::vector<std::string> argv{framberg_binary(), "--data-dir", dir_.path().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    game_ = std::make_unique<ChildProcess>(argv, options);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (window().empty() && game_->running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window().empty()) << "no window; the game said: " << game_log();
  }

  // The game's window, looked up afresh: SDL may replace the first window it makes when it
  // sets up its renderer.
  std::string window() const {
    const std::string found = output_of(xdotool("search --name '^FRAMBERG LEAPERS$'"));
    return found.substr(0, found.find('\n'));
  }

  std::string xdotool(const std::string& arguments) const {
    return "DISPLAY=" + display_->name() + " xdotool " + arguments + " 2>/dev/null";
  }
  // One xdotool key command: key names separated by blanks, or a chain such as
  // "space sleep 0.8 key space".
  void press(const std::string& keys) const {
    ASSERT_EQ(std::system(xdotool("key " + keys).c_str()), 0) << keys;
  }
  std::string game_log() const { return file_bytes(dir_.file("framberg.log")); }
  // Where the game's settings.cfg goes: framberg-leapers/settings.cfg below it.
  std::filesystem::path config_home() const { return dir_.path() / "config"; }
#ifdef FRAMBERG_HAVE_XLIB
  // Asks the window to close and waits up to 20 s for the game to end; how long it took, or
  // nothing if the request could not be sent.
  std::optional<std::chrono::milliseconds> close_window() {
    const auto sent = std::chrono::steady_clock::now();
    if (!send_close_request(display_->name(), std::stoul(window()))) return std::nullopt;
    while (game_->running() && std::chrono::steady_clock::now() < sent + std::chrono::seconds(20)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 sent);
  }
#endif
  DisplayShot shoot() const { return DisplayShot(display_->name(), dir_.path() / "display.ppm"); }

  TemporaryDirectory dir_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<ChildProcess> game_;
};

}  // namespace framberg::test
