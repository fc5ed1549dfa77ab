// The stage is 16:9 whatever the screen: a wider screen shows more to the sides, a 4:3 one
// more above and below, and what is anchored to an edge follows that edge (inside the safe
// area when asked), while a 16:9 screen moves nothing by a single bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "effects/moveToForNB.h"
#include "platform/components/Camera.h"
#include "platform/components/ScreenAnchor.h"
#include "platform/tween/TweenManager.h"

namespace sw {
namespace {

using testing::add;
using testing::object;

struct Screen {
  const char* name;
  int w, h;
  Services::Insets safe;
};

class ScreenAnchorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& camObj = object(engine, "Main Camera", {0.5f, -0.25f, -10});  // off the origin on purpose
    cam = &add<Camera>(engine, camObj, [](Camera& c) { c.orthographicSize = 4.5f; });
  }
  void screen(const Screen& s) {
    engine.services().screenWidth = s.w;
    engine.services().screenHeight = s.h;
    engine.services().safeArea = s.safe;
  }
  GameObject& anchored(const char* name, Vec3 at, const char* horizontal, const char* vertical, bool safe = true,
                       bool untilMoved = false) {
    GameObject& o = object(engine, name, at);
    o.setLocalScale({0.5f, 2, 1});
    add<ScreenAnchor>(engine, o, [&](ScreenAnchor& a) {
      a.horizontal = horizontal;
      a.vertical = vertical;
      a.safe = safe;
      a.untilMoved = untilMoved;
    });
    return o;
  }

  Engine engine;
  Camera* cam = nullptr;
};

TEST_F(ScreenAnchorTest, TheStageAlwaysFitsAcrossAndTheViewGrowsAroundIt) {
  struct Case {
    Screen s;
    float halfW, halfH;
  } cases[] = {
      {{"16:9", 1600, 900, {}}, 8, 4.5f},
      {{"21:9", 2100, 900, {}}, 10.5f, 4.5f},
      {{"19.5:9 phone", 2340, 1080, {}}, 9.75f, 4.5f},
      {{"4:3 tablet", 1200, 900, {}}, 8, 6},
      {{"1024 x 768", 1024, 768, {}}, 8, 6},
      {{"tall, no portrait layout: height kept", 900, 1600, {}}, 4.5f * 900 / 1600, 4.5f},
  };
  for (const Case& c : cases) {
    screen(c.s);
    EXPECT_NEAR(cam->halfWidth(), c.halfW, 1e-4f) << c.s.name;
    EXPECT_NEAR(cam->halfHeight(), c.halfH, 1e-4f) << c.s.name;
    EXPECT_FLOAT_EQ(cam->stageHalfWidth(), 8) << c.s.name;
    // A point on the screen's edge maps back onto it.
    const Vec3 corner = cam->screenToWorld({static_cast<float>(c.s.w), static_cast<float>(c.s.h), 0});
    EXPECT_NEAR(corner.x, 0.5f + c.halfW, 1e-3f) << c.s.name;
    EXPECT_NEAR(corner.y, -0.25f + c.halfH, 1e-3f) << c.s.name;
  }
  // Zoom still halves what shows.
  screen({"4:3", 1200, 900, {}});
  cam->zoomFactor = 2;
  EXPECT_NEAR(cam->halfHeight(), 3, 1e-4f);
}

TEST_F(ScreenAnchorTest, AnchoredObjectsFollowTheirEdges) {
  GameObject& back = anchored("Back", {-6.9f, -3.55f, 0}, "left", "bottom");
  GameObject& rank = anchored("Rank", {6.9f, 3.8f, 0}, "right", "top");
  GameObject& bar = anchored("Bar", {0, 3.8f, 0}, "stretch", "top");
  GameObject& wall = anchored("Wall", {0, 0, 0}, "stretch", "stretch", false);
  GameObject& free = anchored("Free", {1, 1, 0}, "", "");
  struct Case {
    Screen s;
    Vec3 back, rank;
    float barScaleX, wallScaleY, barX = 0;
  } cases[] = {
      // 2.5 units more on each side.
      {{"21:9", 2100, 900, {}}, {-9.4f, -3.55f, 0}, {9.4f, 3.8f, 0}, 0.5f * 21 / 16, 2},
      // 1.5 units more above and below.
      {{"4:3", 1200, 900, {}}, {-6.9f, -5.05f, 0}, {6.9f, 5.3f, 0}, 0.5f, 2 * 12.0f / 9},
      // A notch of 100 pixels on the left (one unit at 100 pixels a unit), a home bar of 50
      // below: the back button keeps clear, the wall does not care.
      // The bar spans the safe width only, its middle moved off the notch.
      {{"21:9, notch left", 2100, 900, {100, 0, 0, 50}}, {-8.4f, -3.05f, 0}, {9.4f, 3.8f, 0}, 0.5f * 20 / 16, 2, 0.5f},
  };
  for (const Case& c : cases) {
    screen(c.s);
    engine.step();
    for (auto [o, want] : {std::pair{&back, c.back}, std::pair{&rank, c.rank}}) {
      // The camera's own offset cancels out: the scene laid the stage out around it.
      EXPECT_NEAR(o->position().x, want.x, 1e-4f) << c.s.name << " " << o->name();
      EXPECT_NEAR(o->position().y, want.y, 1e-4f) << c.s.name << " " << o->name();
    }
    EXPECT_NEAR(bar.localScale().x, c.barScaleX, 1e-4f) << c.s.name;
    EXPECT_FLOAT_EQ(bar.localScale().y, 2) << c.s.name;
    EXPECT_NEAR(bar.localPosition().x, c.barX, 1e-4f) << c.s.name;
    EXPECT_NEAR(wall.localScale().y, c.wallScaleY, 1e-4f) << c.s.name;
    EXPECT_FLOAT_EQ(wall.localPosition().x, 0) << c.s.name;
    EXPECT_EQ(free.localPosition(), (Vec3{1, 1, 0})) << c.s.name;
  }
  // Back on the stage's own shape everything is exactly where the scene put it.
  screen({"16:9", 1600, 900, {}});
  engine.step();
  const Vec3 authored{-6.9f, -3.55f, 0}, now = back.localPosition();
  EXPECT_EQ(std::memcmp(&now, &authored, sizeof now), 0);
  EXPECT_EQ(bar.localScale(), (Vec3{0.5f, 2, 1}));
}

TEST_F(ScreenAnchorTest, AParkedToolFollowsTheEdgeUntilItIsMoved) {
  screen({"21:9", 2100, 900, {}});
  GameObject& tool = anchored("Tool", {10, -3, 0}, "right", "", false, true);
  engine.step();
  EXPECT_NEAR(tool.localPosition().x, 12.5f, 1e-4f) << "as far beyond the screen's edge as the stage's";
  screen({"19.5:9", 2340, 1080, {}});
  engine.step();
  EXPECT_NEAR(tool.localPosition().x, 11.75f, 1e-4f) << "a turn or resize while parked follows the edge";
  // The scene slides it in; from then on the scene owns its place.
  TweenRequest r;
  r.kind = TweenKind::MoveTo;
  r.value = {4, -3, 0};
  r.axes = AxisXY;
  r.duration = 0.25f;
  engine.tweens().start(tool, r);
  testing::seconds(engine, 0.5);
  EXPECT_NEAR(tool.localPosition().x, 4, 1e-4f);
  screen({"21:9", 2100, 900, {}});
  engine.step();
  EXPECT_NEAR(tool.localPosition().x, 4, 1e-4f) << "let go for good";
}

TEST_F(ScreenAnchorTest, APlaceOffTheStageIsAsFarOffTheScreen) {
  struct Case {
    Screen s;
    float in, out;
  } cases[] = {
      {{"16:9", 1600, 900, {}}, -11, -11},
      {{"21:9", 2100, 900, {}}, -11, -13.5f},
      {{"21:9, notch: the real edge counts", 2100, 900, {100, 0, 100, 0}}, 11, 13.5f},
      {{"21:9, on the stage", 2100, 900, {}}, 3, 3},
      {{"4:3: no wider", 1200, 900, {}}, -11, -11},
  };
  for (const Case& c : cases) {
    screen(c.s);
    // The camera sits at x 0.5: places are the scene's own world x.
    EXPECT_NEAR(Camera::offStageX(engine, c.in + 0.5f), c.out + 0.5f, 1e-4f) << c.s.name;
  }
}

// What the anchor does not hold stays the scene's: a slide along the free axis, a pulse of
// the scale.
TEST_F(ScreenAnchorTest, AxesAndScaleTheAnchorDoesNotHoldStayFree) {
  screen({"21:9", 2100, 900, {}});
  GameObject& next = anchored("Next", {10, -3.55f, 0}, "", "bottom");
  GameObject& back = anchored("Back", {-6.9f, -3.55f, 0}, "left", "bottom");
  engine.step();
  for (int i = 1; i <= 5; ++i) {
    next.setLocalPosition({10 - i * 0.5f, next.localPosition().y, 0});
    back.setLocalScale({0.5f * (1 + i * 0.05f), 2 * (1 + i * 0.05f), 1});
    engine.step();
    EXPECT_FLOAT_EQ(next.localPosition().x, 10 - i * 0.5f) << "the slide in x goes on";
    EXPECT_FLOAT_EQ(back.localScale().x, 0.5f * (1 + i * 0.05f)) << "the pulse goes on";
    EXPECT_NEAR(back.localPosition().x, -9.4f, 1e-4f);
  }
}

TEST_F(ScreenAnchorTest, AnUnknownSideIsOneLogLineAndNothingMoves) {
  std::vector<std::string> lines;
  engine.trace().setSink([&](const std::string& l) { lines.push_back(l); });
  screen({"21:9", 2100, 900, {}});
  GameObject& o = anchored("Odd", {-6.9f, -3.55f, 0}, "leftish", "bottom");
  testing::steps(engine, 3);
  EXPECT_EQ(o.localPosition(), (Vec3{-6.9f, -3.55f, 0}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("unknown side \\\"leftish\\\""), std::string::npos) << lines[0];
}

TEST_F(ScreenAnchorTest, TheNextButtonSlidesToTheScreensCorner) {
  struct Case {
    Screen s;
    float x;
  } cases[] = {{{"16:9", 1600, 900, {}}, 6.9f}, {{"21:9", 2100, 900, {}}, 9.4f}, {{"21:9, notch right", 2100, 900, {0, 0, 150, 0}}, 7.9f}};
  for (const Case& c : cases) {
    screen(c.s);
    GameObject& next = object(engine, "NextButton", {10, -3.55f, 0});
    add<moveToForNB>(engine, next, [](moveToForNB& m) { m.toCorner = true; });
    testing::seconds(engine, 1);
    EXPECT_NEAR(next.position().x, c.x, 1e-4f) << c.s.name;
    engine.destroy(next);
    engine.step();
  }
}

}  // namespace
}  // namespace sw
