#pragma once
// A game as the app boots it, for the session and ad tests: the real scenes and prefabs,
// a stored-settings file in a fresh folder, analytics, remote settings, settings text,
// recorded links and the keyboard, with the trace collected line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

/// Settings text with every link the session code opens.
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
  }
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
  /// An object by path ("KiteMenu/3/0") or name; fails the test when there is none.
  GameObject& at(std::string_view path);
  /// A finger down on the centre of the object's collider and up on the next step, through
  /// the main camera and the pointer, as a player taps; then one more step.
  void tap(std::string_view path);

  /// Trace lines of one kind, in order.
  std::vector<nlohmann::json> linesOf(std::string_view kind) const;
  /// The analytics events logged so far, by name.
  std::vector<std::string> events() const;
  /// The texts of `log` (or `error`) lines.
  std::vector<std::string> texts(std::string_view kind) const;
  bool logged(std::string_view text) const;
  const std::vector<std::string>& openedLinks() const { return linkBackend_->links(); }
  void clearTrace() { trace_.clear(); }

  std::filesystem::path dir;
  GameConfig config;
  SettingsStore store;
  AnalyticsLog analytics{"test-session"};
  RemoteSettings remote;
  std::unique_ptr<LinkOpener> links;
  Keyboard keyboard;
  std::unique_ptr<Engine> engine;  // last, so that it goes before the services

 private:
  RecordingLinkBackend* linkBackend_ = nullptr;
  std::vector<nlohmann::json> trace_;
};

}  // namespace sw::testing
