#pragma once
// A game as the app boots it, for the session and ad tests: the real scenes and prefabs,
// a stored-settings file in a fresh folder, analytics, remote settings, settings text,
// recorded links and the keyboard, with the trace collected line by line.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineWorld.h"
#include "TempDir.h"
#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SettingsStore.h"

namespace sw {
struct GameManager;
}

namespace sw::testing {

/// Settings text with every link the session code opens, and the ad units of a game with ads
/// (without them no placement runs).
inline constexpr const char* kTestSettings = R"({
  "packageId": "org.sunnyward.game",
  "links": {
    "rateUs": "https://store.example.org/details?id={package}",
    "moreGames": {
      "ZIRKA": "https://store.example.org/search?q=pub:Zirka",
      "TAMBERLY": "https://store.example.org/search?q=pub:Tamberly",
      "ZIRKA3D": "market://search?q=pub:Zirka3D",
      "PIPPINWOOD": "https://store.example.org/search?q=pub:Pippinwood"
    }
  },
  "ads": {"interstitialId": "unit-inter", "crossPromoId": "unit-cp", "families": false}
})";

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The session of this test's engine (fresh for every test: the engine is).
  GameManager& session();

  /// Loads a scene now and runs one step, so that its start steps have run.
  void load(std::string_view scene);
  void step(int n = 1);
  /// The whole steps nearest to `s` seconds of game time.
  void seconds(double s) { sw::testing::seconds(*engine, s); }
  /// An object by path ("KiteMenu/3/0") or name; fails the test when there is none.
  GameObject& at(std::string_view path);
  /// The indices of the active children of `path`, in order.
  std::vector<int> activeChildren(std::string_view path) { return activeChildIndices(at(path)); }
  /// A finger down on the centre of the object's collider and up on the next step, through
  /// the main camera and the pointer, as a player taps; then one more step.
  void tap(std::string_view path);
  /// The back key, pressed for one step.
  void pressBack();
  /// Answers the open parental gate by tapping its keys and OK: its answer, or a wrong one.
  void answerGate(bool right = true);
  /// The back key on a treatment scene: it opens `popUp`, a second press closes it, a third
  /// opens it again and it stays open; the key never leaves `scene` by itself.
  void expectBackKeyTogglesThePopUp(const GameObject& popUp, std::string_view scene);
  /// Steps until `done` holds, for at most `wallSeconds` of real time; false when time ran out.
  template <class Done>
  bool stepUntil(Done done, double wallSeconds = 10) {
    return sw::testing::stepUntil(*engine, done, wallSeconds);
  }

  /// Trace lines of one kind, in order.
  std::vector<nlohmann::json> linesOf(std::string_view kind) const;
  /// The analytics events logged so far, by name.
  std::vector<std::string> events() const;
  /// The texts of `log` (or `error`) lines.
  std::vector<std::string> texts(std::string_view kind) const;
  bool logged(std::string_view text) const;
  const std::vector<std::string>& openedLinks() const { return linkBackend_->links(); }
  void clearTrace() { trace->clear(); }

  TempDir dir{"sw-session"};
  GameConfig config;
  SettingsStore store;
  AnalyticsLog analytics{"test-session"};
  RemoteSettings remote;
  std::unique_ptr<LinkOpener> links;
  Keyboard keyboard;
  std::optional<TraceLog> trace;   // from the engine's construction on
  std::optional<Finger> finger;    // through the main camera
  std::unique_ptr<Engine> engine;  // last, so that it goes before the services and its trace

 private:
  RecordingLinkBackend* linkBackend_ = nullptr;
};

}  // namespace sw::testing
