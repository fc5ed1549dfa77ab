// A hint that waits for its tool to be home must be told where the tool's home is: one that
// waits at a place the tool never rests at is never seen by a child. Each treatment's
// walkthrough is played and, for every such hint of the scene, the tool must stand ready
// within the hint's rest radius of its rest point at some step. And what the walkthrough
// taps must be shown to the child somehow: a step's hint waits for it, it pulses, or a hand
// or arrow points into its touch area at some step.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <vector>
#include <string>

#include "../support/Files.h"
#include "../support/PlayWalkthrough.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/headless/Shots.h"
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
    std::vector<Vec3> tips;
    engine.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return true;
      const auto* sr = o.getComponent<SpriteRenderer>();
      if (!sr || !sr->visible() || (sr->sprite != "hand_point" && sr->sprite != "arrow_point")) return true;
      // A hand's fingertip is up and left of its centre (right when flipped), an arrow's
      // tip below it.
      const bool hand = sr->sprite == "hand_point";
      const Vec3 sc = o.lossyScale(), c = o.position();
      tips.push_back({c.x + (hand ? (sr->flipX ? 0.38f : -0.38f) : 0) * sc.x, c.y + (hand ? 0.48f : -0.59f) * sc.y, 0});
      return true;
    });
    engine.forEachObject([&](GameObject& o) {
      if (o.activeInHierarchy()) {
        if (const auto* box = o.getComponent<BoxCollider>(); box && box->enabled())
          for (const Vec3& t : tips)
            if (box->containsXY(t)) hinted.insert(o.name());
        for (Component* k : o.components()) {
          const std::string& c = k->className();
          if (k->enabled() && (c == "ScaleUpDown" || c == "ScaleTo" || c == "CapScaleUpdown" || c == "BottelCapMotor"))
            hinted.insert(o.name());
        }
      }
      for (Component* k : o.components()) {
        auto* h = dynamic_cast<StepHint*>(k);
        if (h && h->Zone.get()) hinted.insert(h->Zone->name());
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
  std::set<std::string> hinted;        // objects pointed at, pulsing or a step's zone

 private:
  std::string scene_;
};

class HintsForToolsAtHome : public ::testing::TestWithParam<std::string> {};

TEST_P(HintsForToolsAtHome, EveryToolAHintWaitsForComesHomeAndEveryTapIsShown) {
  const std::string scene = GetParam();
  HintWatch watch(scene);
  testing::playWalkthrough(scene, &watch);
  std::string never;
  for (const auto& [name, seen] : watch.shown)
    if (!seen) {
      never += " " + name;
      if (const auto at = watch.lastAt.find(name); at != watch.lastAt.end())
        never += " (ready last at " + std::to_string(at->second.x) + ", " + std::to_string(at->second.y) + ")";
    }
  EXPECT_TRUE(never.empty()) << "never home for:" << never;
  const std::string text = testing::readFile(kAssets / "walkthroughs" / (scene + ".txt"));
  const std::regex tap(R"re(^tap\s+"?([^"\s]+))re", std::regex::multiline);
  std::set<std::string> unhinted;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), tap); m != std::sregex_iterator(); ++m) {
    std::string name = (*m)[1];
    name = name.substr(name.rfind('/') + 1);
    if (!watch.hinted.count(name)) unhinted.insert(name);
  }
  std::string names;
  for (const std::string& n : unhinted) names += " " + n;
  EXPECT_TRUE(unhinted.empty()) << "tapped with nothing showing it:" << names;
}

INSTANTIATE_TEST_SUITE_P(EveryTreatment, HintsForToolsAtHome,
                         ::testing::Values("ArmInjection", "BeeSting", "BloodTest", "CheckUpScene", "CheckUpSceneOld",
                                           "EyeCare", "FootCleaningScene", "FootSurgery", "HipCleaning", "MouthCare"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace sw
