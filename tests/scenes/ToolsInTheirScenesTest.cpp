// Every kind of tool as it lies in its own scene, played with the finger: a tool that works
// at its tip shows the tip while held and its target answers as the tip comes near, before
// the tip is close enough to act; and any tool put down where it did nothing says a soft
// "not there" and drifts back to where it lay, rather than jumping or staying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../support/GameFixture.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"
#include "tools/BottelDrag.h"
#include "tools/DragIceBagM.h"
#include "tools/DragTool.h"
#include "tools/EyeDropper.h"
#include "tools/GermLaser.h"
#include "tools/InjectionCleaningScript.h"
#include "tools/LazerScript.h"
#include "tools/TipGlow.h"

namespace sw::testing {
namespace {

enum class Answer { None, Grow, Light };

struct ToolCase {
  const char* name;   // the case, for the test's name
  const char* scene;
  const char* tool;   // the object the finger takes
  const char* tip;    // the object with the tool's TipGlow; null: a tool without a tip
  Answer answer;
  float restX = 0;    // where the tool that brings it in slides it (one waiting off screen)
};

const ToolCase kCases[] = {
    // tools that work at their tip
    {"ArmSyringeAtTheVial", "ArmInjection", "Shot1/Syringe1", "Shot1/Syringe1/SyringeTip1", Answer::Grow},
    {"ArmGelPicker", "ArmInjection", "GelTools/Picker", "GelTools/Picker/PickerTip", Answer::Light},
    {"EyeLaserDot", "EyeCare", "Laser", "Laser/LaserTip", Answer::Light, GermLaser::kHome.x},
    {"EyeDropper", "EyeCare", "EyeDropper", "EyeDropper", Answer::Light, EyeDropper::kHome.x},
    {"MouthCottonBud", "MouthCare", "CottonBud", "CottonBud/BudInHand", Answer::Light},
    {"FootDrillBit", "FootSurgery", "Drill", "Drill/Bit", Answer::Light},
    {"FootScrewDriver", "FootSurgery", "ScrewDriver", "ScrewDriver/Tip", Answer::Light},
    {"HipTweezers", "HipCleaning", "Tweezers", "Tweezers/TweezersTip", Answer::Grow},
    {"CheckUpSyringe", "CheckUpScene", "ShotTools/Syringe", "ShotTools/Syringe/SyringeTip", Answer::Light},
    // the other families: dropped on nothing they say so and drift home
    {"BeeSpray", "BeeSting", "BeeSpray", nullptr, Answer::None},
    {"BeeTissueInItsBox", "BeeSting", "TissueBox/Tissue", nullptr, Answer::None},
    {"BeeCream", "BeeSting", "CreamTube", nullptr, Answer::None},
    {"BeeStrip", "BeeSting", "Strip", nullptr, Answer::None},
    {"EyeIceBag", "EyeCare", "IceBag", nullptr, Answer::None},
    {"EyeMagnifier", "EyeCare", "Magnifier", nullptr, Answer::None, DragIceBagM::kHome.x},
    {"MouthTissue", "MouthCare", "Tissue", nullptr, Answer::None},
    {"MouthOpener", "MouthCare", "Opener", nullptr, Answer::None},
    {"MouthNumbShot", "MouthCare", "NumbShot", nullptr, Answer::None},
    {"FootGauze", "FootSurgery", "Gauze", nullptr, Answer::None},
    {"FootBoneOpener", "FootSurgery", "BoneOpener", nullptr, Answer::None},
    {"FootRod", "FootSurgery", "RodTool", nullptr, Answer::None},
    {"HipRetractor", "HipCleaning", "Retractor", nullptr, Answer::None},
    {"CleaningSpray", "FootCleaningScene", "SprayBottle", nullptr, Answer::None},
    {"CleaningPebblePicker", "FootCleaningScene", "PebblePicker", nullptr, Answer::None, BottelDrag::kPickerX},
    {"CleaningNumbShot", "FootCleaningScene", "NumbShot", nullptr, Answer::None, InjectionCleaningScript::kHome.x},
    {"CleaningOintment", "FootCleaningScene", "OintmentTube", nullptr, Answer::None, LazerScript::kTubeX},
};

/// Where nothing acts: the wall at the top left, clear of every patient.
constexpr Vec3 kNowhere{-5.6f, 2.0f, 0};

Vec3 centreOf(const GameObject& o) {
  const auto* box = o.getComponent<BoxCollider>();
  return box ? box->worldBounds().center : o.position();
}

class ToolsInTheirScenes : public GameFixture, public ::testing::WithParamInterface<ToolCase> {
 protected:
  /// The tool brought in as its scene would (active, on its way to its rest) and left to
  /// settle where a child finds it.
  GameObject& bringIn(const ToolCase& c) {
    load(c.scene);
    GameObject& tool = at(c.tool);
    for (GameObject* o = &tool; o; o = o->parent().get()) o->setActive(true);
    // One waiting off screen is brought in with whatever holds it (a tissue in its box).
    const Vec3 p = tool.position();
    if (p.x > 8 || p.x < -8) {
      GameObject* root = &tool;
      while (GameObject* up = root->parent().get()) root = up;
      const Vec3 r = root->position();
      root->setPosition({r.x + c.restX - p.x, r.y, r.z});
    }
    if (auto* box = tool.getComponent<BoxCollider>()) box->setEnabled(true);  // its step has come
    // The tools before it are used and gone.
    engine->forEachObject([&](GameObject& o) {
      if (&o == &tool) return true;
      for (Component* k : o.components())
        if (dynamic_cast<DragTool*>(k))
          if (auto* box = o.getComponent<BoxCollider>()) box->setEnabled(false);
      return true;
    });
    seconds(1.5);
    return tool;
  }
  /// The finger moves by `by` in one event: a tool looks for its target where each event
  /// leaves it, so nothing on the way is touched.
  void moveBy(Vec3& finger, Vec3 by) {
    finger = finger + by;
    this->finger->moveTo(finger);
  }
  /// The first target the glow has that can be worked on now.
  static GameObject* firstTarget(const TipGlow& glow) {
    for (const ObjectRef& ref : glow.Targets) {
      GameObject* t = ref.get();
      if (!t) continue;
      if (const auto* b = t->getComponent<BoxCollider>()) {
        if (t->activeInHierarchy() && b->enabled()) return t;
        continue;
      }
      for (int k = 0; k < t->childCount(); ++k) {
        GameObject& c = t->child(k);
        if (const auto* b = c.getComponent<BoxCollider>(); b && c.activeInHierarchy() && b->enabled()) return &c;
      }
    }
    return nullptr;
  }
};

TEST_P(ToolsInTheirScenes, HeldItShowsItsTipAndDroppedOnNothingItSaysSoAndDriftsHome) {
  const ToolCase& c = GetParam();
  GameObject& tool = bringIn(c);
  // In its holder's space: a tissue's box pulses, and the tissue with it.
  const Vec3 home = tool.localPosition();
  Vec3 finger = centreOf(tool);
  this->finger->down(finger);
  this->finger->hold(90);  // pick-up turns and slides are over

  if (c.tip) {
    GameObject& tipObject = at(c.tip);
    const TipGlow* glow = tipObject.getComponent<TipGlow>();
    ASSERT_NE(glow, nullptr) << c.tip << " has no TipGlow";
    if (GameObject* ring = glow->Ring.get()) {
      EXPECT_TRUE(ring->activeSelf()) << "the ring shows while the tool is held";
      const Vec3 r = ring->position(), t = centreOf(tipObject);
      EXPECT_NEAR(r.x, t.x, 0.05f);  // a step behind a turning tool at most
      EXPECT_NEAR(r.y, t.y, 0.05f);
    }
    GameObject* target = firstTarget(*glow);
    ASSERT_NE(target, nullptr) << "nothing for the tip to work on";
    const Vec3 ownScale = target->localScale();
    // The tip comes down on the target from well above, a little at a time, as a child's
    // finger would: the target answers while the tip is still too far to act.
    const Rect tb = target->getComponent<BoxCollider>()->worldBounds();
    GameObject* light = glow->Light.get();
    auto answered = [&] {
      return c.answer == Answer::Grow ? target->localScale().x > ownScale.x * 1.01f : light && light->activeSelf();
    };
    const Rect tipBox0 = tipObject.getComponent<BoxCollider>()->worldBounds();
    const Vec3 start{tb.center.x, tb.center.y + tb.extents.y + tipBox0.extents.y + 2.0f, 0};
    moveBy(finger, start - centreOf(tipObject));
    ASSERT_FALSE(answered()) << "answered from far away";
    for (int k = 0; k < 40 && !answered(); ++k) moveBy(finger, {0, -0.08f, 0});
    ASSERT_TRUE(answered()) << "the target never answered the tip";
    const Rect tipBox = tipObject.getComponent<BoxCollider>()->worldBounds();
    const Vec3 tipAt = tipBox.center;
    SCOPED_TRACE(::testing::Message() << "tip at " << tipAt.x << ", " << tipAt.y << "; target \"" << target->name()
                                      << "\" at " << tb.center.x << ", " << tb.center.y);
    EXPECT_GT(tipBox.min().y, tb.max().y) << "it answered only once the tip could act";
    if (c.answer == Answer::Grow) {
      EXPECT_NEAR(target->localScale().x, ownScale.x * glow->grow, 1e-4f) << "the target grows as the tip comes";
    } else {
      ASSERT_NE(light, nullptr);
      EXPECT_TRUE(light->activeSelf()) << "the target is lit as the tip comes";
      EXPECT_NEAR(light->position().x, tb.center.x, 1e-3f);
      EXPECT_NEAR(light->position().y, tb.center.y, 1e-3f);
      EXPECT_NEAR(target->localScale().x, ownScale.x, 1e-6f) << "a lit target keeps its size";
    }
  }

  // Away to nothing, and let go.
  moveBy(finger, kNowhere - tool.position());
  this->finger->hold(2);
  clearTrace();
  this->finger->up();
  bool said = false;
  for (const auto& l : linesOf("sound")) said = said || (l["clip"] == DragTool::kMissSound && l["object"] == tool.name());
  EXPECT_TRUE(said) << "a soft \"not there\" from the tool";
  const Vec3 justAfter = tool.localPosition();
  EXPECT_GT(std::hypot(justAfter.x - home.x, justAfter.y - home.y), 0.5f) << "it drifts, it does not jump";
  seconds(DragTool::kDriftSeconds + 0.2);
  EXPECT_NEAR(tool.localPosition().x, home.x, 2e-3f) << "back where it lay";
  EXPECT_NEAR(tool.localPosition().y, home.y, 2e-3f);
  if (c.tip) {
    if (GameObject* ring = at(c.tip).getComponent<TipGlow>()->Ring.get()) {
      EXPECT_FALSE(ring->activeSelf()) << "let go: no ring";
    }
  }
  EXPECT_TRUE(texts("error").empty()) << texts("error").front();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ToolsInTheirScenes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ToolCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sw::testing
