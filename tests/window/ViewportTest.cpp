// The game area fills a landscape window from 4:3 to 21:9 and keeps the nearest of those
// shapes past them, a landscape scene stays 16:9 in a tall window, and window points map to
// game screen points with the origin at the bottom left of that area.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/Services.h"
#include "platform/sdl/Viewport.h"

namespace sw::sdl {
namespace {

struct FitCase {
  int outW, outH;
  GameViewport expected;
  bool portraitLayout = true;  // whether the scene is laid out for tall screens
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.outW << "x" << c.outH << (c.portraitLayout ? "" : " landscape-only");
}

class FitViewportTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitViewportTest, KeepsTheAspectAndCentres) {
  const FitCase& c = GetParam();
  const GameViewport vp = fitViewport(c.outW, c.outH, c.portraitLayout);
  EXPECT_EQ(vp.x, c.expected.x);
  EXPECT_EQ(vp.y, c.expected.y);
  EXPECT_EQ(vp.w, c.expected.w);
  EXPECT_EQ(vp.h, c.expected.h);
  EXPECT_EQ(vp.portrait, c.expected.portrait);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitViewportTest,
    ::testing::Values(FitCase{1600, 900, {0, 0, 1600, 900, false}},     // 16:9
                      FitCase{1600, 1200, {0, 0, 1600, 1200, false}},   // 4:3 tablet: filled
                      FitCase{1024, 768, {0, 0, 1024, 768, false}},     // 4:3
                      FitCase{2340, 1080, {0, 0, 2340, 1080, false}},   // 19.5:9 phone: filled
                      FitCase{2100, 900, {0, 0, 2100, 900, false}},     // 21:9: filled
                      FitCase{2560, 1080, {20, 0, 2520, 1080, false}},  // past 21:9: pillarbox
                      FitCase{1280, 1024, {0, 32, 1280, 960, false}},   // 5:4, past 4:3: letterbox
                      FitCase{900, 1600, {0, 0, 900, 1600, true}},      // portrait exact
                      FitCase{900, 1000, {168, 0, 563, 1000, true}},    // portrait, pillarbox
                      FitCase{900, 2000, {0, 200, 900, 1600, true}},    // portrait, letterbox
                      FitCase{500, 500, {0, 62, 500, 375, false}},      // square counts as landscape
                      FitCase{0, 0, {0, 0, 1, 1, false}},               // minimised
                      // a landscape-only scene in tall windows: 16:9, letterboxed
                      FitCase{900, 1600, {0, 547, 900, 506, false}, false},
                      FitCase{1600, 900, {0, 0, 1600, 900, false}, false},
                      FitCase{2340, 1080, {0, 0, 2340, 1080, false}, false},
                      FitCase{450, 800, {0, 273, 450, 253, false}, false}));

TEST(ViewportMapping, FlipsYAndClampsToTheGameArea) {
  const GameViewport vp = fitViewport(1600, 1500);  // 4:3 area at y 150..1350
  struct Case {
    float wx, wy, gx, gy;
  } cases[] = {
      {0, 1350, 0, 0},          // bottom left corner of the area
      {1600, 150, 1600, 1200},  // top right
      {800, 750, 800, 600},     // centre
      {100, 1300, 100, 50},     // near the bottom: small y
      {100, 20, 100, 1200},     // in the top bar: clamped to the top edge
      {-50, 1490, 0, 0},        // beyond the window, bottom left
  };
  for (const Case& c : cases) {
    const Vec2 g = toGameScreen(vp, c.wx, c.wy);
    EXPECT_FLOAT_EQ(g.x, c.gx) << c.wx << "," << c.wy;
    EXPECT_FLOAT_EQ(g.y, c.gy) << c.wx << "," << c.wy;
  }
  const Vec2 back = toWindow(vp, 100, 50);
  EXPECT_FLOAT_EQ(back.x, 100);
  EXPECT_FLOAT_EQ(back.y, 1300);
}

TEST(ViewportMapping, PublishesTheGameScreenToServices) {
  Services s;
  publish(fitViewport(900, 1000), s);
  EXPECT_EQ(s.screenWidth, 563);
  EXPECT_EQ(s.screenHeight, 1000);
  EXPECT_TRUE(s.portrait);
}

TEST(ViewportMapping, TheSafeAreaCountsOnlyWhereItReachesIntoTheGameArea) {
  struct Case {
    const char* what;
    int outW, outH;
    Services::Insets output, expected;
  } cases[] = {
      {"a filled phone screen: all of it", 2340, 1080, {132, 0, 132, 63}, {132, 0, 132, 63}},
      {"pillars wider than the notch: none", 2800, 1080, {132, 0, 132, 0}, {0, 0, 0, 0}},
      {"pillars narrower than the notch: the rest", 2600, 1080, {132, 0, 0, 0}, {92, 0, 0, 0}},
      {"no safe area", 1600, 900, {}, {}},
      {"more than half the area asked: capped", 400, 300, {500, 0, 0, 0}, {200, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Services s;
    const GameViewport vp = fitViewport(c.outW, c.outH);
    publishSafeArea(vp, c.outW, c.outH, c.output, s);
    EXPECT_EQ(s.safeArea, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sw::sdl
