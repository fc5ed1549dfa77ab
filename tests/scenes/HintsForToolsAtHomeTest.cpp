// A hint that waits for its tool to be home must be told where the tool's home is: one that
// waits at a place the tool never rests at is never seen by a child. Each treatment's
// walkthrough is played and, for every such hint of the scene, the tool must stand ready
// within the hint's rest radius of its rest point at some step.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../support/Files.h"
#include "../support/TempDir.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/Shots.h"
#include "platform/headless/Walkthrough.h"
#include "platform/scene/SceneManager.h"
#include "scenes/StepHint.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

/// After every step: which of the scene's resting-tool hints have found their tool home.
class HintWatch : public headless::Shots {
 public:
  explicit HintWatch(std::string scene) : scene_(std::move(scene)) {}
  void beforeStep(Engine&) override {}
  bool take(Engine&, const std::string&, std::string&) override { return true; }
  bool afterStep(Engine& engine, std::string&) override {
    if (engine.scenes().currentName() != scene_) return true;
    engine.forEachObject([&](GameObject& o) {
      for (Component* k : o.components()) {
        auto* h = dynamic_cast<StepHint*>(k);
        if (!h || h->restRadius <= 0) continue;
        GameObject* hint = h->Hint.get();
        const GameObject* zone = h->Zone.get();
        if (!hint) continue;
        bool& seen = shown[hint->name()];
        if (!zone || !StepHint::ready(*zone)) continue;
        const Vec3 at = zone->position();
        const float dx = at.x - h->restAt.x, dy = at.y - h->restAt.y;
        seen = seen || dx * dx + dy * dy <= h->restRadius * h->restRadius;
        lastAt[hint->name()] = at;
      }
      return true;
    });
    return true;
  }
  std::map<std::string, bool> shown;
  std::map<std::string, Vec3> lastAt;  // where the zone last stood ready

 private:
  std::string scene_;
};

class HintsForToolsAtHome : public ::testing::TestWithParam<std::string> {};

TEST_P(HintsForToolsAtHome, EveryToolAHintWaitsForComesHome) {
  const std::string scene = GetParam();
  const fs::path file = kAssets / "walkthroughs" / (scene + ".txt");
  const std::string text = testing::readFile(file);
  const auto header = headless::readWalkthroughHeader(text);
  headless::ParseError perr;
  const auto script = headless::parseScript(text, file.string(), headless::ScriptCommands::instance(), perr);
  ASSERT_TRUE(script) << perr.message;
  testing::TempDir data{"sw-hints"};
  AppOptions options;
  options.assetRoot = kAssets;
  options.dataDir = data.path();
  if (!header.config.empty()) options.configFile = kAssets / "walkthroughs" / "config" / (header.config + ".json");
  options.firstScene = scene;
  GameApp app(options);
  app.engine().trace().setSink([](const std::string&) {});
  std::string error;
  ASSERT_TRUE(app.boot(error)) << error;
  HintWatch watch(scene);
  headless::ScriptRunner runner(app.engine());
  runner.setShots(&watch);
  EXPECT_NE(runner.run(*script), headless::ScriptRunner::Outcome::Failed);
  app.shutdown();
  std::string never;
  for (const auto& [name, seen] : watch.shown)
    if (!seen) {
      never += " " + name;
      if (const auto at = watch.lastAt.find(name); at != watch.lastAt.end())
        never += " (ready last at " + std::to_string(at->second.x) + ", " + std::to_string(at->second.y) + ")";
    }
  EXPECT_TRUE(never.empty()) << "never home for:" << never;
}

INSTANTIATE_TEST_SUITE_P(EveryTreatment, HintsForToolsAtHome,
                         ::testing::Values("ArmInjection", "BeeSting", "BloodTest", "CheckUpScene", "CheckUpSceneOld",
                                           "EyeCare", "FootCleaningScene", "FootSurgery", "HipCleaning", "MouthCare"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace sw
