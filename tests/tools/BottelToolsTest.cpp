// The spray bottle rubbed over its spot (BottelDrag) and the cap that opens with a touch and
// arms the picker (BottelCapScript), through the engine's pointer and tweens.
#include <gtest/gtest.h>

#include "../support/ToolWorld.h"
#include "tools/DragTool.h"
#include "effects/ScaleTo.h"
#include "tools/BottelCapScript.h"
#include "tools/BottelDrag.h"

namespace sw::testing {
namespace {

// Lays out the spray step with the bottle at rest: the spot, the bar and the spray start inactive,
// and the picker waits inactive off to the side. Tests act through the pointer and then read back
// the objects. A pick-up shows the spot, the bar and the spray; rubbing over the spot grows the
// fill and lowers the wound's alpha by the same amount; a full bar hides the bottle and brings the
// picker. The cap test borrows the engine and pointer but builds its own cap and picker.
class BottelDragTest : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    picker = &object("Picker", {8, -2}, nullptr, false);
    pbar = &object("Pbar", {0, 3}, nullptr, false);
    fill = &object("Fill", {}, pbar);
    spot = &boxed("SprayPoint", {-2, 0}, nullptr, {1, 1, 1}, true, false);
    spray = &object("Spray", {}, nullptr, false);
    wound = &object("Wound", {-2, 0});
    sprite(*wound, 1);
    bottle = &boxed("Bottle", BottelDrag::kHome, nullptr, {0.8f, 1.2f, 1});
    sound(*bottle, "spray");
    hint = &add<ScaleTo>(*bottle);
    tool = &add<BottelDrag>(*bottle, [this](BottelDrag& d) {
      d.Picker = picker->ref();
      d.Pbar = pbar->ref();
      d.SprayPoint = spot->ref();
      d.DrayerParticles = spray->ref();
      d.WoundOnHand = wound->ref();
    });
    steps(1);
  }
  float woundAlpha() { return wound->getComponent<SpriteRenderer>()->color.a; }
  GameObject *picker, *pbar, *fill, *spot, *spray, *wound, *bottle;
  ScaleTo* hint = nullptr;
  BottelDrag* tool = nullptr;
};

TEST_F(BottelDragTest, RubbingFillsTheBarFadesTheWoundAndBringsThePicker) {
  expectNear(fill->localScale(), {1, 0, 1}, "start: empty bar");
  press(BottelDrag::kHome);
  EXPECT_TRUE(spot->activeSelf());
  EXPECT_TRUE(pbar->activeSelf());
  EXPECT_TRUE(spray->activeSelf());
  expectNear(bottle->localScale(), {1, 1, 1}, "in-hand scale");
  EXPECT_NEAR(signedZDeg(*bottle), 25, 0.01f);
  EXPECT_FALSE(hint->enabled());

  dragTo({-2, 0, 0});
  // The drag that brings the bottle here is itself the first rub, so 49 held frames make 50. At
  // 0.01 a rub the fill goes from 0 to 0.5 and the alpha from 1 to 0.5.
  hold(49);  // 50 rub steps, the finger still
  EXPECT_NEAR(fill->localScale().y, 0.5f, 1e-4f);
  EXPECT_NEAR(woundAlpha(), 0.5f, 1e-4f);
  ASSERT_EQ(audio.played().size(), 1u) << "sound on while spraying";

  release();  // a break: the bar stays, the rest goes back
  EXPECT_FALSE(bottle->getComponent<AudioSource>()->enabled());
  EXPECT_FALSE(spot->activeSelf());
  EXPECT_FALSE(spray->activeSelf());
  EXPECT_TRUE(pbar->activeSelf()) << "the progress bar stays visible";
  expectNear(bottle->position(), BottelDrag::kHome, "home at once");
  expectNear(bottle->localScale(), {0.8f, 0.8f, 0}, "rest scale (the pulse hint keeps depth 0)");
  EXPECT_NEAR(signedZDeg(*bottle), 0, 0.01f);
  EXPECT_TRUE(hint->enabled());

  press(BottelDrag::kHome);
  dragTo({-2, 0, 0});
  // Progress carries over the break: 50 rubs from before, one from the drag and 48 held frames
  // make 99. One frame more must finish the step, so a change to the rub size or the frame count
  // shows up here.
  hold(48);
  EXPECT_TRUE(bottle->activeSelf()) << "99 rub steps";
  hold(1);
  EXPECT_FALSE(bottle->activeSelf()) << "the 100th fills the bar";
  EXPECT_FALSE(pbar->activeSelf());
  EXPECT_FALSE(spot->activeSelf());
  EXPECT_NEAR(woundAlpha(), 0, 1e-4f);
  ASSERT_TRUE(picker->activeSelf());
  seconds(0.7);
  EXPECT_NEAR(picker->position().x, BottelDrag::kPickerX, 1e-4f);
  EXPECT_TRUE(errors().empty());
}

TEST_F(BottelDragTest, ReleasedAwayFromTheSpotGoesHomeWithoutProgress) {
  press(BottelDrag::kHome);
  dragTo({3, 2, 0});
  // Were contact not needed, these frames would put about 0.2 on the bar.
  hold(20);
  release();
  EXPECT_NEAR(fill->localScale().y, 0, 1e-6f) << "no rub away from the spot";
  EXPECT_NEAR(woundAlpha(), 1, 1e-6f);
  ASSERT_EQ(audio.played().size(), 1u) << "no spray sound, only the miss";
  EXPECT_EQ(audio.played()[0].clip, DragTool::kMissSound);
  seconds(DragTool::kDriftSeconds + 0.05);
  expectNear(bottle->position(), BottelDrag::kHome, "home");
  EXPECT_FALSE(spot->activeSelf());
}

TEST_F(BottelDragTest, CapOpensWithOneTouchAndArmsThePicker) {
  // Active and visible to the scene, but with its collider disabled, so the pointer's pick finds
  // nothing there until the cap is touched.
  GameObject& pickerTool = boxed("CottonPicker", {4, 2}, nullptr, {1, 0.4f, 1}, false);
  GameObject& cap = boxed("Cap", {-5, 2}, nullptr, {0.8f, 0.6f, 1});
  sound(cap, "open");
  add<BottelCapScript>(cap, [&](BottelCapScript& c) {
    c.Picker = pickerTool.ref();
    c.PickerGameObject = pickerTool.ref();
  });
  steps(1);
  EXPECT_EQ(engine.input().pick(screenOf({4, 2, 0})), nullptr) << "the picker cannot be touched yet";

  press({-5, 2, 0});
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].clip, "open");
  EXPECT_FALSE(cap.activeSelf()) << "opened";
  EXPECT_TRUE(pickerTool.getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(engine.input().pick(screenOf({4, 2, 0})), &pickerTool) << "armed";
  release();
  // The press and the release took a frame each, so 28 more make 30 frames, half a second at 60
  // frames a second.
  steps(28);  // 0.5 s since the touch
  expectNear(pickerTool.localScale(), {0.9f, 0.9f, 1}, "pulses down to 0.9", 1e-3f);
  steps(30);
  expectNear(pickerTool.localScale(), {1, 1, 1}, "and back", 1e-3f);

  press({-5, 2, 0});  // the cap is gone: nothing there reacts
  release();
  EXPECT_EQ(audio.played().size(), 1u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sw::testing
