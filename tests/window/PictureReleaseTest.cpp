// Pictures are freed when no loaded scene uses them: after a scene change the old scene's
// textures go, a picture both scenes use stays loaded (the same texture, not read again), a
// picture drawn again after being freed comes back and draws as before, and a name with no
// picture is not reported again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>

#include "OffscreenScene.h"
#include "WindowTestSupport.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/PictureCache.h"

namespace sw::sdl {
namespace {

// The fixture scene draws these; "Wide" draws only solid_red.
const char* const kFixtureOnly[] = {"bar_op", "half_yc", "solid_white"};

std::vector<uint8_t> pixels(SDL_Surface* s) {
  const auto* p = static_cast<const uint8_t*>(s->pixels);
  return {p, p + static_cast<size_t>(s->pitch) * s->h};
}

long linesAbout(const std::vector<std::string>& logs, const std::string& name) {
  return std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(name) != std::string::npos; });
}

class PictureReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene.engine.scenes().setAssetRoot(sw::testing::fixtureAssets()));
    ASSERT_TRUE(scene.engine.scenes().loadNow("Fixture"));
    scene.draw();
    for (const char* name : kFixtureOnly) ASSERT_TRUE(scene.pictures().tried(name)) << name << " was not drawn";
    ASSERT_TRUE(scene.pictures().tried("solid_red"));
    firstLook = pixels(scene.surface());
    red = scene.pictures().get("solid_red").texture;
  }

  OffscreenScene scene{sw::testing::fixtureAssets() / "art"};
  std::vector<uint8_t> firstLook;
  SDL_Texture* red = nullptr;
};

TEST_F(PictureReleaseTest, AFrameOfTheSameSceneFreesNothing) {
  scene.draw();
  scene.draw();
  for (const char* name : kFixtureOnly) EXPECT_TRUE(scene.pictures().tried(name)) << name;
  EXPECT_EQ(scene.renderer().releasedPictures(), 0);
}

TEST_F(PictureReleaseTest, AnotherSceneFreesWhatItDoesNotUseAndKeepsWhatItDoes) {
  ASSERT_TRUE(scene.engine.scenes().loadNow("Wide"));
  scene.draw();
  for (const char* name : kFixtureOnly) EXPECT_FALSE(scene.pictures().tried(name)) << name << " kept after its scene went";
  EXPECT_EQ(scene.renderer().releasedPictures(), static_cast<int>(std::size(kFixtureOnly)));
  ASSERT_TRUE(scene.pictures().tried("solid_red")) << "a picture both scenes use was freed";
  EXPECT_EQ(scene.pictures().get("solid_red").texture, red) << "a picture both scenes use was read again";
}

TEST_F(PictureReleaseTest, AFreedPictureDrawnAgainComesBackAsItWas) {
  const long missingLines = linesAbout(scene.logs, "no_such_picture");
  ASSERT_EQ(missingLines, 1);
  ASSERT_TRUE(scene.engine.scenes().loadNow("Wide"));
  scene.draw();
  ASSERT_TRUE(scene.engine.scenes().loadNow("Fixture"));
  scene.draw();
  for (const char* name : kFixtureOnly) EXPECT_TRUE(scene.pictures().tried(name)) << name << " did not come back";
  EXPECT_TRUE(pixels(scene.surface()) == firstLook) << "the scene drawn again looks different";
  EXPECT_EQ(linesAbout(scene.logs, "no_such_picture"), missingLines) << "a missing picture was reported again";
}

// A picture an object of the scene names but does not show yet (hidden, inactive) is the
// scene's too: it stays, so showing it later costs no decoding.
TEST_F(PictureReleaseTest, APictureTheSceneOnlyHidesIsKept) {
  ASSERT_TRUE(scene.engine.scenes().loadNow("Wide"));
  GameObject& hidden = scene.engine.createObject("LaterPopup");
  scene.engine.addComponent<SpriteRenderer>(hidden).sprite = "solid_white";
  hidden.setActive(false);
  scene.draw();  // the first frame of the new scene frees what no object names
  EXPECT_TRUE(scene.pictures().tried("solid_white"));
  EXPECT_FALSE(scene.pictures().tried("bar_op"));
}

}  // namespace
}  // namespace sw::sdl
