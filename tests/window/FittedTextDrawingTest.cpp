// A text mesh with a box, as the window draws it with its real font: a long text is wrapped
// and shrunk until every drawn letter lies inside the box; without the box the same text
// runs past it, which is what the box is for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffscreenScene.h"
#include "WindowTestSupport.h"
#include "platform/components/TextMesh.h"

namespace sw::sdl {
namespace {

using sw::testing::Projector;

TEST(FittedTextDrawing, LongTextsStayInsideTheirBox) {
  struct Case {
    const char* name;
    std::string text;
    Vec2 box;
  };
  const Case cases[] = {
      {"a sentence", "No video right now, try again later", {4.0f, 1.4f}},
      {"one long word", "Maximilianarosalindtheodora", {3.0f, 0.8f}},
      {"a short box for many words", "Watch a short video to open this surgery for good, then play it", {5.0f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool boxed : {true, false}) {
      OffscreenScene scene(sw::testing::fixtureAssets() / "art");
      ASSERT_TRUE(scene.texts().openFont({})) << "needs fonts-dejavu-core";
      GameObject& o = scene.engine.createObject("Message");
      o.setLocalPosition({0.5f, -0.5f, 0});
      auto& t = scene.engine.addComponent<TextMesh>(o);
      t.text = c.text;
      t.size = 0.6f;
      t.color = {0, 1, 0, 1};
      if (boxed) t.box = c.box;
      EXPECT_EQ(scene.draw().texts, 1);
      const Image img(scene.surface());
      const Projector at{fitViewport(640, 360)};
      const std::vector<int> b = boundsOf(img, {0, 255, 0});
      ASSERT_NE(b[0], -1) << "no text drawn";
      const double left = at.x(0.5f - c.box.x / 2), right = at.x(0.5f + c.box.x / 2);
      const double top = at.y(-0.5f + c.box.y / 2), bottom = at.y(-0.5f - c.box.y / 2);
      const bool inside = b[0] >= left - 2 && b[2] <= right + 2 && b[1] >= top - 2 && b[3] <= bottom + 2;
      EXPECT_EQ(inside, boxed) << (boxed ? "boxed" : "free") << ": ink " << b[0] << "," << b[1] << " to " << b[2] << ","
                               << b[3] << "; box " << left << "," << top << " to " << right << "," << bottom;
    }
  }
}

}  // namespace
}  // namespace sw::sdl
