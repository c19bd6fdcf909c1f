#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "runtime/print_observer.h"
#include "runtime/services.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "virtual_pad.h"

namespace framberg::test {
namespace {

// Generous: the round takes well under a minute of play.
constexpr auto kDeadline = std::chrono::minutes(4);
// idle() this many times with no wait between (and since the last step): the game sits in a
// key loop.
constexpr int kKeyLoopIdles = 3;

// One thing the player does once the game shows a text (printed since the last step) and has
// reached the moment the step wants.
struct Step {
  std::string text;
  // The run's frame rests since the last step (a jump's frames each queue one); else the game
  // waits in a key loop, having idled this often.
  int rests = -1;
  int idles = kKeyLoopIdles;
  std::function<void()> act;
  // The pad the step pushes: the game must have opened it.
  std::optional<VirtualPad>* pad = nullptr;
};

// The pads' player: a Host that hands every call to the window host, watching what the game
// prints and how it waits, and works the virtual pads as each step's moment comes. A push is
// held until the window host has looked at its events, then let go.
class PadPlayer : public Host, public PrintObserver {
 public:
  explicit PadPlayer(SdlHost& host) : host_(host), start_(std::chrono::steady_clock::now()) {}

  void attach(const Screen& screen, Keyboard& keys) override { host_.attach(screen, keys); }
  void open_display() override { host_.open_display(); }
  std::int64_t now_ns() override { return host_.now_ns(); }
  void wait_until(std::int64_t t_ns) override {
    host_.wait_until(t_ns);
    idles_ = 0;
    after_pump();
  }
  void poll_events() override {
    host_.poll_events();
    after_pump();
  }
  void idle() override {
    host_.idle();
    ++idles_;
    play();
  }
  void queue_sound(const SoundItem& item) override {
    host_.queue_sound(item);
    if (item.frequency == 0) ++rests_;
  }
  void silence_sound() override { host_.silence_sound(); }
  TimeOfDay time_of_day() override { return host_.time_of_day(); }
  void on_print(int row, int column, int colour, std::string_view text) override {
    host_.on_print(row, column, colour, text);
    prints_.emplace_back(text);
  }

  std::vector<Step> steps;
  std::size_t done = 0;
  const std::vector<std::string>& prints() const { return prints_; }
  std::string last_prints() const {
    std::string text;
    for (std::size_t i = prints_.size() > 12 ? prints_.size() - 12 : 0; i < prints_.size(); ++i) {
      text += "\n  " + prints_[i];
    }
    return text;
  }

  // A push of one button, let go after the window host's next look.
  void push(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.set_button(button, true);
    release_ = [&pad, button] { pad.set_button(button, false); };
  }
  void push_stick(VirtualPad& pad, int x, int y) {
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, y);
    release_ = [&pad] {
      pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
      pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    };
  }
  // No print may come until the next step: nothing should have moved the game on.
  void expect_quiet() { quiet_from_ = prints_.size(); }

 private:
  void after_pump() {
    if (release_) {
      release_();
      release_ = nullptr;
      return;
    }
    play();
  }
  void play() {
    if (std::chrono::steady_clock::now() - start_ > kDeadline) {
      throw std::runtime_error("deadline passed at step " + std::to_string(done) +
                               "; the game last printed:" + last_prints());
    }
    if (quiet_from_ && prints_.size() > *quiet_from_) {
      throw std::runtime_error("the game went on by itself at step " + std::to_string(done) + ":" +
                               last_prints());
    }
    if (release_ || done == steps.size()) return;
    const Step& step = steps[done];
    if (!step.text.empty()) {
      bool shown = false;
      for (std::size_t i = seen_; i < prints_.size() && !shown; ++i) {
        shown = prints_[i].find(step.text) != std::string::npos;
      }
      if (!shown) return;
    }
    if (step.rests >= 0 ? rests_ - rests_at_step_ < step.rests : idles_ < step.idles) return;
    if (step.pad != nullptr && !(*step.pad && (*step.pad)->opened_by_game())) return;
    seen_ = prints_.size();
    rests_at_step_ = rests_;
    // The next step waits for fresh looks at the events: what this one did has been seen.
    idles_ = 0;
    quiet_from_.reset();
    ++done;
    step.act();
  }

  SdlHost& host_;
  const std::chrono::steady_clock::time_point start_;
  std::vector<std::string> prints_;
  std::size_t seen_ = 0;
  int idles_ = 0;
  int rests_ = 0;
  int rests_at_step_ = 0;
  std::function<void()> release_;
  std::optional<std::size_t> quiet_from_;
};

// The texts printed just before each "m": the distances shown.
std::vector<std::string> distances(const std::vector<std::string>& prints) {
  std::vector<std::string> shown;
  for (std::size_t i = 1; i < prints.size(); ++i) {
    if (prints[i] == "m") shown.push_back(prints[i - 1]);
  }
  return shown;
}

// A player with nothing but pads: the first plugged in once the game has started, a second at
// the title, the first pulled out while it holds a button; through a one-player cup's first
// round with a replay, then the second round's jump abandoned and the game quit.
TEST(GamepadCup, APlayerWithOnlyPadsPlaysTheFirstRoundAndQuits) {
  // SDL holds pad events back from a program without the keyboard's focus, which the dummy
  // display never gives.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  TemporaryDirectory data_folder;
  SdlHost window;
  PadPlayer player(window);
  Services services(player, Files(data_folder.path().string()));
  services.text.observe_prints(&player);
  std::optional<VirtualPad> first;
  std::optional<VirtualPad> second;
  // A push of a button when the game shows a text and waits for a key, or after some frames.
  const auto push = [&player](std::string text, std::optional<VirtualPad>& pad,
                              SDL_GameControllerButton button, int rests = -1) {
    return Step{.text = std::move(text),
                .rests = rests,
                .act = [&player, &pad, button] { player.push(*pad, button); },
                .pad = &pad};
  };
  player.steps = {
      {.text = "S O F", .idles = 0, .act = [&] { first.emplace(); }},
      push("S O F T W A R E", first, SDL_CONTROLLER_BUTTON_A),
      {.text = "FRAMBERG LEAPERS", .act = [&] { second.emplace(); }},
      push("", second, SDL_CONTROLLER_BUTTON_START),
      // The stick up is menu entry 1.
      {.text = "4 - QUIT", .act = [&] { player.push_stick(*first, 0, -32767); }, .pad = &first},
      // Held where the game mode takes no SPACE; then one player from the other pad.
      {.text = "2 - TWO PLAYERS", .act = [&] { first->set_button(SDL_CONTROLLER_BUTTON_A, true); }},
      push("", second, SDL_CONTROLLER_BUTTON_DPAD_UP),
      // Pulled out still held, where a SPACE would go on: nothing may, through many looks.
      {.text = "HILL 1 : POLAND",
       .act =
           [&] {
             first->detach();
             player.expect_quiet();
           }},
      {.text = "", .idles = 50, .act = [] {}},
      push("", second, SDL_CONTROLLER_BUTTON_A),
      // Player 1's first jump: off down the in-run, and off the table within its window.
      push("JUMP:", second, SDL_CONTROLLER_BUTTON_A),
      push("", second, SDL_CONTROLLER_BUTTON_A, 40),
      push("m", second, SDL_CONTROLLER_BUTTON_X),
      push("m", second, SDL_CONTROLLER_BUTTON_A),
      // The computer's jump, accepted; the standings.
      push("m", second, SDL_CONTROLLER_BUTTON_A),
      push("pts", second, SDL_CONTROLLER_BUTTON_A),
      // Round 2: abandoned halfway down the in-run, then quit from the main menu.
      push("JUMP:", second, SDL_CONTROLLER_BUTTON_A),
      push("", second, SDL_CONTROLLER_BUTTON_B, 10),
      push("4 - QUIT", second, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
  };
  try {
    run_game(services);
  } catch (const std::exception& failure) {
    FAIL() << failure.what();
  }
  EXPECT_EQ(player.done, player.steps.size())
      << "the game ended at step " << player.done << "; it last printed:" << player.last_prints();
  for (const std::string& text : player.prints()) {
    EXPECT_EQ(text.find("DISQUALIFIED"), std::string::npos);
  }
  // Player 1's jump, its replay, the computer's: each landed and showed its distance.
  EXPECT_EQ(distances(player.prints()).size(), 3u) << player.last_prints();
}

}  // namespace
}  // namespace framberg::test
