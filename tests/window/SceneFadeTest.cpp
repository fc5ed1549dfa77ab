// The window's fade into a new scene: none for the first scene, full at a change, gone after
// its time, and one more frame to take the last veil off.
#include "platform/sdl/SceneFade.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "../support/EngineWorld.h"
#include "../support/Files.h"
#include "../support/TempDir.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Viewport.h"

namespace sw::sdl {
namespace {

TEST(SceneFade, CoversEachNewSceneBrieflyButNotTheFirst) {
  sw::testing::TempDir dir("sw_fade");
  sw::testing::writeFile(dir / "scenes" / "build.json", R"({"scenes": ["A", "B"]})");
  sw::testing::writeFile(dir / "scenes" / "A.json", R"({"objects": [{"name": "Cam", "components": [{"class": "Camera", "background": "#FF0000"}]}]})");
  sw::testing::writeFile(dir / "scenes" / "B.json", R"({"objects": [{"name": "Cam", "components": [{"class": "Camera", "background": "#0000FF"}]}]})");
  Engine engine;
  ASSERT_TRUE(engine.scenes().setAssetRoot(dir.path()));
  ASSERT_TRUE(engine.scenes().loadNow("A"));
  SceneFade fade;
  fade.track(engine, 10.0);
  EXPECT_EQ(fade.strength(10.0), 0) << "the first scene comes in at once";
  fade.track(engine, 11.0);
  EXPECT_FALSE(fade.wantsFrame(11.0));

  ASSERT_TRUE(engine.scenes().loadNow("B"));
  fade.track(engine, 12.0);
  const struct {
    double at, strength;
  } cases[] = {{12.0, 1.0}, {12.0 + SceneFade::kSeconds / 2, 0.5}, {12.0 + SceneFade::kSeconds, 0.0}, {20.0, 0.0}};
  for (const auto& c : cases) EXPECT_NEAR(fade.strength(c.at), c.strength, 1e-9) << c.at;
  fade.track(engine, 12.1);
  EXPECT_NEAR(fade.strength(12.1), 1.0 - 0.1 / SceneFade::kSeconds, 1e-9) << "the same scene does not start it again";

  // Drawn half way in the new scene's colour; after it ends, one more frame clears it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 9, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  fade.draw(renderer, fitViewport(16, 9), 12.0 + SceneFade::kSeconds / 2);
  const auto* px = static_cast<const Uint8*>(surface->pixels);
  EXPECT_NEAR(px[2], 128, 2) << "half the blue veil over black";
  EXPECT_EQ(px[0], 0);
  EXPECT_TRUE(fade.wantsFrame(13.0)) << "the veil drawn last is still on screen";
  fade.draw(renderer, fitViewport(16, 9), 13.0);
  EXPECT_FALSE(fade.wantsFrame(13.0));
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace sw::sdl
