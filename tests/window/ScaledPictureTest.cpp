// Stretched pictures on the software renderer: a picture of one colour (the wall behind a
// pop-up) is drawn as a fill, others are kept at their size on screen; either way the frame
// looks as it would drawn straight, frame after frame, and nothing is kept once unused.
#include <gtest/gtest.h>

#include <vector>

#include "OffscreenScene.h"
#include "platform/scene/SceneManager.h"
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

// Frame by frame as a renderer that has seen nothing before draws the same moment: the first
// sight of every size (scaled afresh from the picture in the target's format), the sizes kept
// from the animation's second cycle on, and the frames drawn over the last one alike.
Image drawnFresh(float scale, float alpha) {
  OffscreenScene fresh(sw::testing::fixtureAssets() / "art");
  fresh.camera->background = {0, 0, 1, 1};
  SpriteRenderer& pic = fresh.sprite("half_yc", {0.3f, 0.2f, 0});
  pic.scale = {scale, scale * 0.8f};
  pic.color = {1, 1, 1, alpha};
  fresh.draw();
  return Image(fresh.surface());
}

TEST(ScaledPictures, AScaleAnimationKeepsTheSizesItComesBackToAndNoOthers) {
  struct Case {
    const char* what;
    std::vector<float> scales;  // one cycle
    int cycles;
    bool repeats;
  };
  const Case cases[] = {
      {"a looping pulse", {1.2f, 1.4f, 1.6f, 1.8f, 1.6f, 1.4f}, 3, true},
      {"a scale that runs once", {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OffscreenScene scene(sw::testing::fixtureAssets() / "art");
    scene.camera->background = {0, 0, 1, 1};
    SpriteRenderer& pic = scene.sprite("half_yc", {0.3f, 0.2f, 0});
    pic.color = {1, 1, 1, 0.8f};
    int keptAfterSecond = 0;
    for (int cycle = 0; cycle < c.cycles; ++cycle) {
      for (float k : c.scales) {
        pic.scale = {k, k * 0.8f};
        scene.draw();
        const Image img(scene.surface());
        const Image expected = drawnFresh(k, 0.8f);
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.at(x, y), expected.at(x, y)) << "cycle " << cycle << " scale " << k << " at " << x << "," << y;
      }
      if (cycle == 1) keptAfterSecond = scene.renderer().scaledTextureCount();
    }
    if (c.repeats) {
      // Four sizes, and what the picture holds (its copy in the target's format).
      EXPECT_EQ(keptAfterSecond, 5);
      EXPECT_EQ(scene.renderer().scaledTextureCount(), keptAfterSecond) << "no size is kept twice";
    } else {
      EXPECT_LE(scene.renderer().scaledTextureCount(), 1) << "a size seen once costs no kept copy";
    }
  }
}

TEST(ScaledPictures, AScenesKeptSizesGoAtTheSceneChange) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  ASSERT_TRUE(scene.engine.scenes().setAssetRoot(sw::testing::fixtureAssets()));
  ASSERT_TRUE(scene.engine.scenes().loadNow("Wide"));
  SpriteRenderer& pic = scene.sprite("half_yc", {0, 0, 0});
  pic.gameObject().markSurvivesSceneLoad();  // drawn at the same size in both scenes
  pic.scale = {2.5f, 1.5f};
  scene.draw();
  scene.draw();
  const int inWide = scene.renderer().scaledTextureCount();
  ASSERT_GE(inWide, 2) << "the size is kept, beside what the picture holds";
  ASSERT_TRUE(scene.engine.scenes().loadNow("Fixture"));
  scene.draw();
  // As much as a renderer keeps that sees the new scene for the first time.
  OffscreenScene fresh(sw::testing::fixtureAssets() / "art");
  ASSERT_TRUE(fresh.engine.scenes().setAssetRoot(sw::testing::fixtureAssets()));
  SpriteRenderer& same = fresh.sprite("half_yc", {0, 0, 0});  // made first here too: the same walk order
  same.gameObject().markSurvivesSceneLoad();
  same.scale = {2.5f, 1.5f};
  ASSERT_TRUE(fresh.engine.scenes().loadNow("Fixture"));
  fresh.draw();
  EXPECT_EQ(scene.renderer().scaledTextureCount(), fresh.renderer().scaledTextureCount())
      << "the old scene's kept sizes outlived it";
  const Image ours(scene.surface()), theirs(fresh.surface());
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) ASSERT_EQ(ours.at(x, y), theirs.at(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace sw::sdl
