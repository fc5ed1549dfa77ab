// Every walkthrough played in-process, with the game checked after every step as a child
// would find it: every tool resting on its own (no finger down, not moving: still for a
// while, just arrived at the end of its own move, or where it lay the step before the
// finger took it) lies wholly on screen, every touch area of a tool or button lies over its picture, and at most one hint
// hand or arrow shows at a time. Picture sizes come from the art files, as the window draws
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "../support/PictureSizes.h"
#include "../support/PlayWalkthrough.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/headless/Shots.h"
#include "platform/headless/Walkthrough.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "tools/DragTool.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

struct Box2 {
  float x0, y0, x1, y1;
  float area() const { return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0); }
  Box2 cut(const Box2& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
  bool inside(const Box2& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
};

/// The axis-aligned world box around a centred w x h rectangle in the object's local space.
Box2 worldBox(const GameObject& o, Vec3 centre, float w, float h) {
  Box2 b{1e9f, 1e9f, -1e9f, -1e9f};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      const Vec3 p = o.localToWorld({centre.x + sx * w, centre.y + sy * h, centre.z});
      b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
  return b;
}

/// Checks the game after every step; the faults found, once per object and kind.
class ReachChecker : public headless::Shots {
 public:
  /// `inGame`: the scene is one a child plays (in the build order), not a demo of the parts.
  ReachChecker(std::string scene, bool inGame) : scene_(std::move(scene)), sizes_(testing::pictureSizes()), inGame_(inGame) {}

  void beforeStep(Engine&) override {}
  bool take(Engine&, const std::string&, std::string&) override { return true; }
  bool afterStep(Engine& engine, std::string&) override {
    ++frame_;
    check(engine);
    return true;
  }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  // Held this long in one place, a tool is resting (returns and slides are over).
  static constexpr int kRestFrames = 30;
  // A picture may reach this far past the screen's edge (its soft shadow, an outline).
  static constexpr float kEdgeSlack = 0.08f;
  // How far past a touch area a hint's tip may point (its bounce, a fingertip's width).
  static constexpr float kPointSlack = 0.5f;

  void fault(const std::string& object, const std::string& what) {
    const std::string key = engineScene_ + "/" + object + ": " + what.substr(0, what.find(" ("));
    if (!seen_.insert(key).second) return;
    char at[32];
    std::snprintf(at, sizeof at, " at %.2f s", frame_ / 60.0);
    faults_.push_back(scene_ + " walkthrough, scene " + engineScene_ + at + ": \"" + object + "\" " + what);
  }

  /// A tool's or button's boxes at one step.
  struct Found {
    Box2 touch, pic;
    bool hasPic, takeable, button, nextArrow, moving;
    ObjectRef object;
  };

  /// The checks on a tool or button where the child finds it.
  void judge(const GameObject& o, const Found& f, const Box2& screen) {
    const Box2 &touch = f.touch, &pic = f.pic;
    // Wholly off screen, touch area and picture: waiting to be brought in, or gone for good.
    if (touch.cut(screen).area() <= 0 && pic.cut(screen).area() <= 0) return;
    // A panel over the whole screen (a full-screen ad) has no edge to be cut by.
    if (touch.x1 - touch.x0 >= screen.x1 - screen.x0) return;
    char buf[200];
    if (f.takeable && !touch.inside(screen, kEdgeSlack)) {
      std::snprintf(buf, sizeof buf, "touch area not wholly on screen (x %.2f..%.2f, y %.2f..%.2f)", touch.x0, touch.x1,
                    touch.y0, touch.y1);
      fault(o.name(), buf);
    }
    if (!f.hasPic) return;
    if (!pic.inside(screen, kEdgeSlack)) {
      std::snprintf(buf, sizeof buf, "picture not wholly on screen (x %.2f..%.2f, y %.2f..%.2f)", pic.x0, pic.x1,
                    pic.y0, pic.y1);
      fault(o.name(), buf);
    }
    // The next arrow always comes to the same corner, bottom right, where the child has
    // found it before.
    if (f.nextArrow && o.name() == "NextButton" && inGame_) {
      const float cx = (pic.x0 + pic.x1) / 2, cy = (pic.y0 + pic.y1) / 2;
      if (cx < screen.x1 - 2 || cy > screen.y0 + 1.8f) {
        std::snprintf(buf, sizeof buf, "next arrow away from the bottom-right corner (at %.2f, %.2f)", cx, cy);
        fault(o.name(), buf);
      }
    }
    const float shared = touch.cut(pic).area();
    // The smaller of the two lies at least half inside the other: a finger-sized area round
    // a small picture is fine, one that sits beside its picture or misses part of it is not.
    const float smaller = std::max(std::min(touch.area(), pic.area()), 1e-6f);
    if (f.takeable && shared < 0.5f * smaller) {
      std::snprintf(buf, sizeof buf, "touch area beside its picture (%.0f%% shared)", 100 * shared / smaller);
      fault(o.name(), buf);
    }
  }

  void check(Engine& engine) {
    engineScene_ = engine.scenes().currentName();
    Camera* cam = Camera::main(engine);
    if (!cam) return;
    const Vec3 c = cam->gameObject().position();
    const float hh = cam->halfHeight(), hw = hh * 16.f / 9.f;
    const Box2 screen{c.x - hw, c.y - hh, c.x + hw, c.y + hh};
    // A camera that zooms or moves makes every rest position moot until it settles.
    const bool cameraMoved = std::abs(c.x - camera_.x) > 1e-4f || std::abs(c.y - camera_.y) > 1e-4f ||
                             std::abs(hh - camera_.z) > 1e-4f;
    camera_ = {c.x, c.y, hh};
    cameraStill_ = cameraMoved ? 0 : cameraStill_ + 1;
    const bool fingerDown = engine.input().isDown() || cameraStill_ < kRestFrames;
    int hints = 0;
    std::string hintNames;
    std::map<uint64_t, Vec3> now;
    std::vector<std::pair<std::string, Vec3>> pointers;  // visible hints and where they point
    std::vector<Box2> armed, zones;  // touch areas of tools and buttons; other armed boxes
    engine.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return true;
      if (const auto* b = o.getComponent<BoxCollider>(); b && b->enabled())
        zones.push_back(worldBox(o, b->center, b->size.x, b->size.y));
      return true;
    });
    engine.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return true;
      const auto* sr = o.getComponent<SpriteRenderer>();
      if (sr && sr->visible() && (sr->sprite == "hand_point" || sr->sprite == "arrow_point") && sr->alpha() > 0.1f) {
        ++hints;
        hintNames += " \"" + o.name() + "\"";
        // Where it points: a hand's fingertip is up and left of its centre, an arrow's tip
        // below it (assets/art/README.md).
        const bool hand = sr->sprite == "hand_point";
        const Vec3 s = o.lossyScale();
        const Vec3 c = o.position();
        const float handX = sr->flipX ? 0.38f : -0.38f;  // a flipped hand points the other way
        pointers.push_back({o.name(), {c.x + (hand ? handX : 0) * s.x, c.y + (hand ? 0.48f : -0.59f) * s.y, 0}});
        // A hint the child sees whole: a hand cut by the screen's edge points from nowhere.
        if (const auto size = sizes_.find(sr->sprite); size != sizes_.end() && inGame_) {
          const float ppu = sr->pixelsPerUnit > 0 ? sr->pixelsPerUnit : 100;
          const Box2 pic = worldBox(o, {}, size->second.w / ppu * sr->scale.x, size->second.h / ppu * sr->scale.y);
          // Held for half a second: a hand may ride in on its tool as the tool slides in.
          int& cut = cut_[o.name()];
          cut = pic.cut(screen).area() > 0 && !pic.inside(screen, kEdgeSlack) ? cut + 1 : 0;
          if (cut >= kRestFrames) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "hint cut by the screen's edge (x %.2f..%.2f, y %.2f..%.2f)", pic.x0, pic.x1,
                          pic.y0, pic.y1);
            fault(o.name(), buf);
          }
        }
      }
      // A tool, whether or not it can be taken now (a used one lying aside counts too), or a
      // button that can be pressed.
      const auto* box = o.getComponent<BoxCollider>();
      if (!box) return true;
      bool tool = false, button = false;
      for (Component* k : o.components()) {
        if (dynamic_cast<DragTool*>(k)) tool = true;
        if (dynamic_cast<Button*>(k) && k->enabled() && box->enabled()) button = true;
      }
      if (!tool && !button) return true;
      const bool takeable = box->enabled();
      const uint64_t id = (static_cast<uint64_t>(o.id().index) << 32) | o.id().gen;
      const Vec3 p = o.position();
      now[id] = p;
      auto& still = still_[id];
      const auto was = last_.find(id);
      still = (was != last_.end() && std::abs(was->second.x - p.x) < 1e-4f && std::abs(was->second.y - p.y) < 1e-4f)
                  ? still + 1
                  : 0;
      TweenManager& tw = engine.tweens();
      const bool moving = tw.count(o, TweenKind::MoveTo) + tw.count(o, TweenKind::MoveBy) > 0;
      const Box2 touch = worldBox(o, box->center, box->size.x, box->size.y);
      const auto size = sr && sr->visible() && !sr->sprite.empty() ? sizes_.find(sr->sprite) : sizes_.end();
      const float ppu = sr && sr->pixelsPerUnit > 0 ? sr->pixelsPerUnit : 100;
      const bool hasPic = size != sizes_.end();
      const Box2 pic =
          hasPic ? worldBox(o, {}, size->second.w / ppu * sr->scale.x, size->second.h / ppu * sr->scale.y) : touch;
      const Found here{touch, pic, hasPic, takeable, button, button && sr && sr->sprite == "btn_next", moving, o.ref()};
      // At rest: still for a while, or just come to a stop at the end of its own move (a
      // slide in or a return home) with no finger down, where a child finds it next.
      bool& wasMoving = moving_[id];
      const bool arrived = wasMoving && !moving && still == 0;
      wasMoving = moving;
      found_[id] = here;
      if (fingerDown || moving || (still < kRestFrames && !arrived)) return true;
      if (box->enabled()) armed.push_back(touch);
      judge(o, here, screen);
      return true;
    });
    // Or taken up just now: where it lay the step before is where the child found it, however
    // soon after its arrival that was. What the finger came down on counts, a cap that goes
    // at the touch too.
    const bool down = engine.input().isDown();
    if (down && !wasDown_) {
      const Vec2 at = engine.input().screenPosition();
      const Vec3 w = cam->screenToWorld({at.x, at.y, 0});
      for (const auto& [id, f] : lastFound_) {
        if (f.moving || w.x < f.touch.x0 || w.x > f.touch.x1 || w.y < f.touch.y0 || w.y > f.touch.y1) continue;
        if (GameObject* o = f.object.get()) judge(*o, f, screen);
      }
    }
    wasDown_ = down;
    lastFound_ = found_;
    found_.clear();
    last_ = std::move(now);
    // A hint points at something the child can touch: a tool or button within reach of its
    // tip. (Targets a tool is brought to are zones without a button; those count too.)
    for (const auto& [name, tip] : pointers) {
      bool onSomething = false;
      for (const Box2& b : armed) onSomething = onSomething || (tip.x >= b.x0 - kPointSlack && tip.x <= b.x1 + kPointSlack &&
                                                                tip.y >= b.y0 - kPointSlack && tip.y <= b.y1 + kPointSlack);
      for (const Box2& b : zones) onSomething = onSomething || (tip.x >= b.x0 - kPointSlack && tip.x <= b.x1 + kPointSlack &&
                                                                tip.y >= b.y0 - kPointSlack && tip.y <= b.y1 + kPointSlack);
      // Held for half a second: a hand may show as its tool is still sliding in.
      int& astray = astray_[name];
      astray = onSomething || fingerDown ? 0 : astray + 1;
      if (astray >= kRestFrames && inGame_) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "hint pointing at nothing (tip at %.2f, %.2f)", tip.x, tip.y);
        fault(name, buf);
      }
    }
    if (hints > 1 && inGame_) fault("hints", std::to_string(hints) + " hints at once (" + hintNames + " )");
  }

  std::string scene_, engineScene_;
  const std::map<std::string, testing::PictureSize>& sizes_;
  std::map<uint64_t, Vec3> last_;
  std::map<uint64_t, int> still_;
  std::map<uint64_t, bool> moving_;  // under a move tween at the last step
  std::map<uint64_t, Found> found_;  // boxes at the last step
  std::map<uint64_t, Found> lastFound_;
  bool wasDown_ = false;             // a finger down at the last step
  std::map<std::string, int> astray_;  // steps each hint has pointed at nothing
  std::map<std::string, int> cut_;     // steps each hint has been cut by the screen's edge
  Vec3 camera_;  // x, y and half height of the main camera at the last step
  int cameraStill_ = 0;
  std::set<std::string> seen_;
  std::vector<std::string> faults_;
  long long frame_ = 0;
  bool inGame_ = true;
};

class WalkthroughReach : public ::testing::TestWithParam<std::string> {};

TEST_P(WalkthroughReach, ToolsRestOnScreenTouchAreasCoverTheirPicturesOneHintAtATime) {
  const std::string scene = GetParam();
  const std::string order = testing::readFile(kAssets / "scenes" / "build.json");
  ReachChecker checker(scene, order.find("\"" + scene + "\"") != std::string::npos);
  testing::playWalkthrough(scene, &checker);
  std::string all;
  for (const auto& f : checker.faults()) all += "\n  " + f;
  EXPECT_TRUE(checker.faults().empty()) << checker.faults().size() << " faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(EveryWalkthrough, WalkthroughReach,
                         ::testing::ValuesIn(headless::walkthroughScenes(kAssets)),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace sw
