// The grown-up check in the real window loop, driven by mouse events as a parent clicks: the
// rate button brings the gate, a wrong answer opens nothing and asks anew, the right answer
// opens the store page. Clicks go through SDL's event queue and the window's input mapping,
// as a person's would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "../support/TempDir.h"
#include "VirtualDisplay.h"
#include "app/GameApp.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"
#include "app/WindowLoop.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/ParentalGate.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRate = "https://store.example.org/details?id=org.sunnyward.game";

/// A left click at the window pixel of a world point (a 1600 x 900 window shows the whole
/// 16 x 9 game area), as two SDL events on the queue, down now and up `later` steps on.
struct Clicker {
  Engine& engine;
  std::multimap<uint64_t, std::function<void()>> due;

  void button(Uint32 type, Vec3 world) {
    const Camera* cam = Camera::main(engine);
    const float k = 900.0f / (2 * cam->halfHeight());
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(800 + (world.x - cam->gameObject().position().x) * k);
    e.button.y = static_cast<int>(450 - (world.y - cam->gameObject().position().y) * k);
    SDL_PushEvent(&e);
  }
  /// Clicks the object named `name` at `frame` (down) and two steps later (up).
  void click(uint64_t frame, std::string name) {
    due.emplace(frame, [this, name] {
      if (GameObject* o = engine.find(name)) {
        const Vec3 at = o->position();
        button(SDL_MOUSEBUTTONDOWN, at);
        due.emplace(engine.frame() + 2, [this, at] { button(SDL_MOUSEBUTTONUP, at); });
      } else {
        ADD_FAILURE() << "nothing named " << name << " to click at frame " << engine.frame();
      }
    });
  }
  void at(uint64_t frame, std::function<void()> f) { due.emplace(frame, std::move(f)); }
  void tick() {
    while (!due.empty() && due.begin()->first <= engine.frame()) {
      auto f = due.begin()->second;
      due.erase(due.begin());
      f();
    }
  }
};

TEST(WindowParentalGate, AWrongAnswerOpensNothingAndTheRightOneOpensTheStorePage) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto& display = sw::testing::VirtualDisplay::instance();
  if (!display.ready()) GTEST_SKIP() << "no X server for the window: " << display.reason();
  sw::testing::TempDir dir("sw_window_gate");
  AppOptions options;
  options.assetRoot = fs::path(SW_SOURCE_DIR) / "assets";
  options.dataDir = dir / "data";
  options.configFile = dir / "settings.json";
  options.firstScene = "MainMenu";
  sw::testing::writeFile(options.configFile,
                         R"({"packageId": "org.sunnyward.game",
                             "links": {"rateUs": "https://store.example.org/details?id={package}"}})");
  GameApp app(options);
  auto backend = std::make_unique<RecordingLinkBackend>();
  RecordingLinkBackend& links = *backend;
  app.setLinkBackend(std::move(backend));
  Engine& engine = app.engine();

  Clicker clicks{engine, {}};
  engine.addFrameHook([&clicks] { clicks.tick(); });
  const auto gate = [&engine]() -> ParentalGate* {
    GameObject* o = engine.find(ParentalGate::kObjectName);
    return o ? o->getComponent<ParentalGate>() : nullptr;
  };
  // Types `answer` on the pad from `frame` on, a key every 10 steps, then OK.
  const auto answer = [&](uint64_t frame, bool right) {
    clicks.at(frame, [&, frame, right] {
      ParentalGate* g = gate();
      ASSERT_NE(g, nullptr) << "no gate to answer";
      const std::string digits = std::to_string(right ? g->answer() : g->answer() + 1);
      uint64_t f = frame;
      for (char d : digits) clicks.click(f += 10, std::string("GateKey") + d);
      clicks.click(f + 10, "GateOk");
    });
  };

  bool gateShown = false, keptAfterWrong = false;
  std::string firstQuestion;
  clicks.click(30, "RateButton");
  clicks.at(50, [&] {
    gateShown = gate() != nullptr;
    if (gateShown) firstQuestion = gate()->question();
    EXPECT_TRUE(links.links().empty()) << "nothing opens before the answer";
  });
  answer(60, false);
  clicks.at(150, [&] {
    keptAfterWrong = gate() != nullptr && links.links().empty();
  });
  answer(160, true);

  WindowConfig config;
  config.screenshot = (dir / "shot.png").string();
  config.screenshotAt = 5;  // 300 steps: every click has landed by then
  WindowHooks hooks;
  hooks.boot = [&app](std::string& error) { return app.boot(error); };
  hooks.shutdown = [&app] { app.shutdown(); };
  ASSERT_EQ(runWindowLoop(makeSdlWindow(engine), engine, config, hooks), 0);

  EXPECT_TRUE(gateShown) << "the rate button brings the gate";
  EXPECT_TRUE(keptAfterWrong) << "a wrong answer keeps the gate and opens nothing";
  EXPECT_EQ(links.links(), std::vector<std::string>{kRate}) << "the right answer opens the store page once";
  EXPECT_EQ(gate(), nullptr);
}

}  // namespace
}  // namespace sw::sdl
