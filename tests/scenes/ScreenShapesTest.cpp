// Every walkthrough played on the shapes children's screens have (a 19.5:9 phone with a notch,
// the longest 21:9 phone, a 4:3 tablet), checked after every step: the room's background
// fills the screen, nothing parked off the stage shows in the margins a wider or taller screen
// adds (a tool waiting to slide in, a used one put aside), and the back and next buttons sit
// wholly inside the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "../support/PictureSizes.h"
#include "../support/PlayWalkthrough.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/ScreenAnchor.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/headless/Shots.h"
#include "platform/headless/Walkthrough.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

struct Shape {
  const char* name;
  int w, h;
  Services::Insets safe;
};


struct Box {
  float x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool covers(const Box& o, float slack) const {
    return x0 <= o.x0 + slack && y0 <= o.y0 + slack && x1 >= o.x1 - slack && y1 >= o.y1 - slack;
  }
};

Box pictureBox(const GameObject& o, const SpriteRenderer& sr) {
  const auto& sizes = testing::pictureSizes();
  const auto it = sizes.find(sr.sprite);
  if (it == sizes.end()) return {0, 0, 0, 0};
  const float ppu = sr.pixelsPerUnit > 0 ? sr.pixelsPerUnit : 100;
  const float w = it->second.w / ppu * sr.scale.x, h = it->second.h / ppu * sr.scale.y;
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      const Vec3 p = o.localToWorld({sx * w, sy * h, 0});
      b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
  return b;
}

/// Whether the object follows a screen edge: an anchor on it or above it, or the ad
/// network's banner, which it lays out against the screen's edge itself.
bool anchored(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent().get())
    if (p->getComponent<ScreenAnchor>() || p->name() == "AdBanner") return true;
  return false;
}

class ShapeChecker : public headless::Shots {
 public:
  ShapeChecker(std::string walkthrough, Shape shape) : walkthrough_(std::move(walkthrough)), shape_(shape) {}

  void beforeStep(Engine& engine) override {
    Services& s = engine.services();
    s.screenWidth = shape_.w;
    s.screenHeight = shape_.h;
    s.safeArea = shape_.safe;
  }
  bool take(Engine&, const std::string&, std::string&) override { return true; }
  bool afterStep(Engine& engine, std::string&) override {
    ++frame_;
    check(engine);
    return true;
  }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  static constexpr int kRestFrames = 30;  // this long in one place, a thing is resting
  static constexpr float kSlack = 0.08f;  // a soft shadow or outline past an edge

  void fault(const std::string& object, const std::string& what) {
    const std::string scene = engine_ ? engine_->scenes().currentName() : "";
    if (!seen_.insert(scene + "/" + object + "/" + what.substr(0, what.find(" ("))).second) return;
    char at[32];
    std::snprintf(at, sizeof at, " at %.2f s", frame_ / 60.0);
    faults_.push_back(walkthrough_ + " walkthrough, scene " + scene + at + ": \"" + object + "\" " + what);
  }

  void check(Engine& engine) {
    engine_ = &engine;
    Camera* cam = Camera::main(engine);
    if (!cam || cam->zoomFactor != 1) return;  // a zoomed close-up has no margins to check
    const Camera::Edges st = cam->stageEdges(), sc = cam->screenEdges(false), safe = cam->screenEdges(true);
    const Box stage{st.left, st.bottom, st.right, st.top}, screen{sc.left, sc.bottom, sc.right, sc.top};
    const Box safeBox{safe.left, safe.bottom, safe.right, safe.top};
    std::map<uint64_t, Vec3> now;
    bool backgroundSeen = false;
    engine.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return true;
      const auto* sr = o.getComponent<SpriteRenderer>();
      if (!sr || !sr->visible() || sr->sprite.empty() || sr->alpha() < 0.05f) return true;
      const Box pic = pictureBox(o, *sr);
      if (pic.x1 <= pic.x0) return true;
      char buf[200];
      if (sr->sprite.rfind("bg_", 0) == 0) {
        backgroundSeen = true;
        if (!pic.covers(screen, kSlack)) {
          std::snprintf(buf, sizeof buf, "background leaves the screen bare (x %.2f..%.2f, y %.2f..%.2f)", pic.x0, pic.x1,
                        pic.y0, pic.y1);
          fault(o.name(), buf);
        }
        return true;
      }
      const uint64_t id = (static_cast<uint64_t>(o.id().index) << 32) | o.id().gen;
      const Vec3 p = o.position();
      now[id] = p;
      const auto was = last_.find(id);
      int& still = still_[id];
      still = (was != last_.end() && was->second == p) ? still + 1 : 0;
      TweenManager& tw = engine.tweens();
      const bool moving = tw.count(o, TweenKind::MoveTo) + tw.count(o, TweenKind::MoveBy) > 0;
      if (moving || still < kRestFrames) return true;
      const bool isAnchored = anchored(o);
      // Resting wholly beside the stage, yet on the screen: only what follows an edge belongs
      // there.
      if (!isAnchored && !pic.meets(stage) && pic.meets(screen)) {
        std::snprintf(buf, sizeof buf, "rests in the margin beside the stage (x %.2f..%.2f, y %.2f..%.2f)", pic.x0, pic.x1,
                      pic.y0, pic.y1);
        fault(o.name(), buf);
      }
      const bool edgeButton = o.name() == "BackButton" || o.name() == "NextButton";
      if (edgeButton && o.getComponent<BoxCollider>() && pic.meets(screen) && !safeBox.covers(pic, kSlack)) {
        std::snprintf(buf, sizeof buf, "button outside the safe area (x %.2f..%.2f, y %.2f..%.2f)", pic.x0, pic.x1, pic.y0,
                      pic.y1);
        fault(o.name(), buf);
      }
      return true;
    });
    last_ = std::move(now);
    if (!backgroundSeen) fault("Background", "missing");
  }

  std::string walkthrough_;
  Shape shape_;
  Engine* engine_ = nullptr;
  std::map<uint64_t, Vec3> last_;
  std::map<uint64_t, int> still_;
  std::set<std::string> seen_;
  std::vector<std::string> faults_;
  long long frame_ = 0;
};

struct ShapeRun {
  std::string walkthrough;
  Shape shape;
};

void PrintTo(const ShapeRun& r, std::ostream* os) { *os << r.walkthrough << " on " << r.shape.name; }

class ScreenShapes : public ::testing::TestWithParam<ShapeRun> {};

TEST_P(ScreenShapes, BackgroundFillsNothingParkedShowsButtonsInsideTheSafeArea) {
  const ShapeRun& run = GetParam();
  ShapeChecker checker(run.walkthrough, run.shape);
  // The walkthrough aims at objects, not at screen points, so it plays on any shape.
  testing::playWalkthrough(run.walkthrough, &checker, [&](Engine& engine) { checker.beforeStep(engine); });
  std::string all;
  for (const auto& f : checker.faults()) all += "\n  " + f;
  EXPECT_TRUE(checker.faults().empty()) << checker.faults().size() << " faults:" << all;
}

std::vector<ShapeRun> runs() {
  const Shape shapes[] = {
      {"phone_19_5x9_notch", 2340, 1080, {132, 0, 132, 63}},
      {"phone_21x9", 2520, 1080, {}},
      {"tablet_4x3", 1024, 768, {}},
  };
  std::vector<ShapeRun> out;
  for (const std::string& w : headless::walkthroughScenes(kAssets))
    if (w != "Playground")  // the parts' demo, not a scene a child plays
      for (const Shape& s : shapes) out.push_back({w, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryWalkthrough, ScreenShapes, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<ShapeRun>& i) { return i.param.walkthrough + "_" + i.param.shape.name; });

}  // namespace
}  // namespace sw
