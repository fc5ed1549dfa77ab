// The bee sting scene as it ships: its back key, and the spray played by finger over its
// three bees, with the dizzy bees under the stars waiting for the third.
#include <gtest/gtest.h>

#include <string>

#include "../support/GameFixture.h"
#include "platform/components/AnimationPlayer.h"
#include "tools/BeeSpray.h"

namespace sw::testing {
namespace {

class BeeStingSceneTest : public GameFixture {
 protected:
  void sprayBee(const std::string& bee) {
    // Towards the bee a little at a time, as a finger goes: the spray is large, and jumped
    // straight there it would touch a neighbour first.
    Finger finger(*engine);
    const Vec3 from = at("BeeSpray").position(), to = at(bee).position();
    finger.down(from);
    for (int k = 1; k <= 30; ++k) finger.moveTo(from + (to - from) * (k / 30.0f));
    finger.up();
  }
  bool anyDizzyBeeMoved() {
    GameObject& stars = at("SprayStars");
    for (int i = 0; i < 3; ++i) {
      GameObject& dizzy = stars.child(stars.childCount() - 3 + i);
      if (dizzy.localPosition().y < -6) return true;
    }
    return false;
  }
};

TEST_F(BeeStingSceneTest, BackKeyTogglesThePopUp) {
  load("BeeSting");
  expectBackKeyTogglesThePopUp(at("BackPopUp"), "BeeSting");
}

TEST_F(BeeStingSceneTest, TheDizzyBeesFallOnlyOnceTheThirdBeeIsSprayed) {
  load("BeeSting");
  seconds(1);
  const char* bees[] = {"Bee2", "Bee1", "Bee0"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(at("SprayStars").activeSelf()) << "before bee " << i;
    EXPECT_FALSE(anyDizzyBeeMoved()) << "before bee " << i;
    GameObject& bee = at(bees[i]);
    EXPECT_TRUE(bee.getComponent<AnimationPlayer>()->enabled()) << "flapping until sprayed";
    sprayBee(bees[i]);
    EXPECT_FALSE(bee.getComponent<AnimationPlayer>()->enabled()) << bees[i] << " is sprayed";
    seconds(3.7);
  }
  EXPECT_TRUE(at("SprayStars").activeSelf());
  EXPECT_FALSE(at("BeeSpray").activeSelf());
  seconds(1);
  EXPECT_TRUE(anyDizzyBeeMoved());
  GameObject& stars = at("SprayStars");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(stars.child(stars.childCount() - 3 + i).activeSelf()) << "fallen and hidden";
  EXPECT_NEAR(at("SwabPicker").position().x, BeeSpray::kPickerX, 1e-4f);
  EXPECT_NEAR(at("AntisepticBottle").position().x, BeeSpray::kBottleX, 1e-4f);
  EXPECT_NEAR(at("Cotton").position().x, BeeSpray::kCottonX, 1e-4f);
  EXPECT_TRUE(texts("error").empty());
}

// The box pulses to be taken: wherever a child presses on its picture, the tissue comes up
// with the finger (and with its top edge only, it was missed).
TEST_F(BeeStingSceneTest, PressingAnywhereOnTheTissueBoxTakesTheTissue) {
  struct Press {
    const char* where;
    float dx, dy;  // from the box's centre, in units; the picture is 2 x 1.4
  };
  const Press presses[] = {{"middle", 0, 0}, {"lower left", -0.6f, -0.4f}, {"upper right", 0.6f, 0.45f}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.where);
    load("BeeSting");
    GameObject& box = at("TissueBox");
    box.setActive(true);
    const Vec3 b = box.position();
    box.setPosition({4, b.y, b.z});  // where the spray's end brings it
    seconds(1);
    GameObject& tissue = at("TissueBox/Tissue");
    const Vec3 c = box.position();
    Finger finger(*engine);
    finger.down({c.x + p.dx, c.y + p.dy, 0});
    finger.hold(5);
    const Vec3 before = tissue.position();
    finger.moveTo({c.x + p.dx - 2, c.y + p.dy + 1.5f, 0});
    finger.hold(2);
    EXPECT_NEAR(tissue.position().x, before.x - 2, 0.05f) << "the tissue follows the finger";
    EXPECT_NEAR(tissue.position().y, before.y + 1.5f, 0.05f);
    finger.up();
  }
}

}  // namespace
}  // namespace sw::testing
