// Stretched pictures on the software renderer: a picture of one colour (the wall behind a
// pop-up) is drawn as a fill, others are kept at their size on screen; either way the frame
// looks as it would drawn straight, frame after frame, and nothing is kept once unused.
#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "WindowTestSupport.h"

namespace sw::sdl {
namespace {

TEST(ScaledPictures, AWallStretchedPastTheScreenDimsWhatIsUnderItEveryFrameAlike) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  scene.camera->background = {1, 1, 1, 1};
  SpriteRenderer& red = scene.sprite("solid_red", {-3, 0, 0});
  red.scale = {3, 3};
  SpriteRenderer& wall = scene.sprite("solid_white", {0, 0, -1});
  wall.scale = {200, 200};  // far larger than the screen, as the game's wall is
  wall.color = {0, 0, 0, 0.5f};
  wall.sortingOrder = 5;
  const sw::testing::Projector at{fitViewport(640, 360)};
  scene.draw();
  const Image first(scene.surface());
  scene.draw();
  scene.draw();
  const Image img(scene.surface());
  EXPECT_TRUE(sw::testing::near(img.at(at.x(-3), at.y(0)), {128, 0, 0}, 6)) << img.at(at.x(-3), at.y(0));
  EXPECT_TRUE(sw::testing::near(img.at(at.x(4), at.y(2)), {128, 128, 128}, 6)) << img.at(at.x(4), at.y(2));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(first.at(x, y), img.at(x, y)) << x << "," << y;
  EXPECT_GE(scene.renderer().scaledTextureCount(), 1);
}

TEST(ScaledPictures, AKeptPictureLooksAsDrawnStraightAndGoesOnceNotDrawn) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  scene.camera->background = {0, 0, 1, 1};
  SpriteRenderer& pic = scene.sprite("half_yc", {0, 0, 0});
  pic.scale = {2.5f, 1.5f};
  pic.color = {1, 1, 1, 0.7f};
  SpriteRenderer& other = scene.sprite("half_yc", {-4, 1, 0});  // scaled through the same scratch picture
  other.scale = {1.2f, 3};
  other.flipY = false;
  scene.draw();
  const Image first(scene.surface());  // a size is kept from its second frame on
  scene.draw();
  const int kept = scene.renderer().scaledTextureCount();
  EXPECT_GE(kept, 1);
  for (int i = 0; i < 5; ++i) scene.draw();
  const Image later(scene.surface());
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) ASSERT_EQ(first.at(x, y), later.at(x, y)) << x << "," << y;
  EXPECT_EQ(scene.renderer().scaledTextureCount(), kept) << "drawn again from what was kept, not kept twice";
  pic.gameObject().setActive(false);
  other.gameObject().setActive(false);
  for (int i = 0; i < 130; ++i) scene.draw();
  EXPECT_EQ(scene.renderer().scaledTextureCount(), 0);
}

}  // namespace
}  // namespace sw::sdl
