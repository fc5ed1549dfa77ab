// The renderer on an off-screen software target: sizes from picture pixels, pixels per unit,
// sprite and object scale, camera zoom and position; alpha; the placeholder for missing
// pictures, logged once per name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OffscreenScene.h"
#include "WindowTestSupport.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/sdl/DebugOverlay.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextCache.h"

namespace sw::sdl {
namespace {

using sw::testing::Image;
using sw::testing::Projector;
using sw::testing::Rgb;

// One row of the size table: the picture, parent and camera settings that go in, and the world
// rectangle that must come out. The rectangle is in world units with y up, so bottom is the
// smaller y, while rows on the surface count downwards.
struct SizeCase {
  const char* what;
  float pixelsPerUnit;
  Vec3 spriteScale;
  Vec3 parentScale;
  Vec3 localPosition;
  float zoom;
  Vec3 cameraAt;
  // expected world rectangle of the red picture
  float left, bottom, right, top;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside SizeCase. With
// it a failing case is reported by its description instead of as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

class SpriteSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Draws one red sprite under a scaled parent, finds the box of red pixels on the surface and
// compares its edges with the expected world rectangle turned into pixels.
TEST_P(SpriteSizeTest, DrawsTheWorldRectangleTheTransformGives) {
  const SizeCase& c = GetParam();
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  scene.camera->zoomFactor = c.zoom;
  // The camera keeps its z of -10 and moves only in x and y.
  scene.cameraObject->setLocalPosition({c.cameraAt.x, c.cameraAt.y, -10});
  GameObject& parent = scene.engine.createObject("Parent");
  parent.setLocalScale(c.parentScale);
  // The sprite is a child of the scaled parent, so the parent's scale acts on its local position
  // as well as on its size.
  SpriteRenderer& s = scene.sprite("solid_red", c.localPosition, &parent);
  s.pixelsPerUnit = c.pixelsPerUnit;
  s.scale = c.spriteScale;
  scene.draw();

  const Image img(scene.surface());
  // The second value is half the visible height in world units. At zoom 1 it is 5, so 360 rows
  // cover 10 units at 36 pixels each; at zoom 2 it is 2.5, which gives 72 pixels per unit.
  const Projector at{fitViewport(640, 360), 5 / c.zoom, c.cameraAt.x, c.cameraAt.y};
  const std::vector<int> b = boundsOf(img, {255, 0, 0});
  // boundsOf answers -1 when no pixel matches; stopping here keeps the edge checks from reporting
  // nonsense distances.
  ASSERT_NE(b[0], -1) << c.what << ": nothing red was drawn";
  // Edges may fall between pixels, so each may be off by one and a half. The right and bottom
  // bounds are exclusive ends, which is why they compare directly with the rectangle's far edges.
  EXPECT_NEAR(b[0], at.x(c.left), 1.5) << c.what << " left";
  EXPECT_NEAR(b[2], at.x(c.right), 1.5) << c.what << " right";
  EXPECT_NEAR(b[1], at.y(c.top), 1.5) << c.what << " top";
  EXPECT_NEAR(b[3], at.y(c.bottom), 1.5) << c.what << " bottom";
}

// The 100 pixel picture measures 100 / pixelsPerUnit units, times the sprite scale, times the
// parent scale without its sign. For the parent scaled by 2, local (1, 0.5) lands at world (2, 1)
// and the size becomes 2, giving x 1 to 3 and y 0 to 2. For the mirrored parent, local x 1 lands
// at -2 with width 2, giving -3 to -1.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpriteSizeTest,
    ::testing::Values(
        SizeCase{"100 px at 100 per unit", 100, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 1, {0, 0, 0}, -0.5f, -0.5f, 0.5f, 0.5f},
        SizeCase{"50 per unit doubles it", 50, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}, 1, {0, 0, 0}, 0, 0, 2, 2},
        SizeCase{"uneven sprite scale", 100, {3, 0.5f, 1}, {1, 1, 1}, {0, -2, 0}, 1, {0, 0, 0}, -1.5f, -2.25f, 1.5f, -1.75f},
        SizeCase{"parent scale moves and grows", 100, {1, 1, 1}, {2, 2, 1}, {1, 0.5f, 0}, 1, {0, 0, 0}, 1, 0, 3, 2},
        SizeCase{"mirrored parent keeps the size", 100, {1, 1, 1}, {-2, 1, 1}, {1, 0, 0}, 1, {0, 0, 0}, -3, -0.5f, -1, 0.5f},
        SizeCase{"zoom 2 shows half the height", 100, {1, 1, 1}, {1, 1, 1}, {1, 0, 0}, 2, {0, 0, 0}, 0.5f, -0.5f, 1.5f, 0.5f},
        SizeCase{"camera away from the origin", 100, {1, 1, 1}, {1, 1, 1}, {3, 2, 0}, 1, {2, 1, 0}, 2.5f, 1.5f, 3.5f, 2.5f}));

// The picture is yellow on its left half and cyan on its right, so the colour found left of centre
// tells whether it was mirrored. A flip and a negative scale together must cancel out.
TEST(SceneRenderer, NegativeScaleAndFlipMirrorThePicture) {
  struct Case {
    const char* what;
    float scaleX;
    bool flipX;
    Rgb leftHalf;
  } cases[] = {
      {"as drawn", 1, false, {255, 255, 0}},
      {"flipX", 1, true, {0, 255, 255}},
      {"negative scale", -1, false, {0, 255, 255}},
      {"both cancel", -1, true, {255, 255, 0}},
  };
  for (const Case& c : cases) {
    OffscreenScene scene(sw::testing::fixtureAssets() / "art");
    SpriteRenderer& s = scene.sprite("half_yc", {0, 0, 0});
    s.flipX = c.flipX;
    // The negative scale is put on the object, not in the sprite's own scale field, so this covers
    // mirroring that comes from the transform.
    s.gameObject().setLocalScale({c.scaleX, 1, 1});
    scene.draw();
    const Image img(scene.surface());
    const Projector at{fitViewport(640, 360)};
    EXPECT_TRUE(sw::testing::near(img.at(at.x(-0.5f), at.y(0)), c.leftHalf)) << c.what << ": " << img.at(at.x(-0.5f), at.y(0));
  }
}

// Half transparent red over white keeps red at 255 and brings green and blue to about 128. The
// second sprite has alpha 0 and must leave the white behind it untouched.
TEST(SceneRenderer, AlphaBlendsOverWhatIsBehind) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  scene.camera->background = {1, 1, 1, 1};
  scene.sprite("solid_red", {0, 0, 0}).color = {1, 1, 1, 0.5f};
  SpriteRenderer& gone = scene.sprite("solid_red", {2, 0, 0});
  gone.color.a = 0;
  scene.draw();
  const Image img(scene.surface());
  const Projector at{fitViewport(640, 360)};
  EXPECT_TRUE(sw::testing::near(img.at(at.x(0), at.y(0)), {255, 128, 128}, 8)) << img.at(at.x(0), at.y(0));
  EXPECT_TRUE(sw::testing::near(img.at(at.x(2), at.y(0)), {255, 255, 255}, 2)) << img.at(at.x(2), at.y(0));
}

// Two sprites share one missing name and a third has another, so every frame counts three
// placeholders while the log gets one line per name.
TEST(SceneRenderer, MissingPictureDrawsThePlaceholderAndLogsOncePerName) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  scene.sprite("no_such_picture", {-2, 0, 0});
  scene.sprite("no_such_picture", {2, 0, 0}).scale = {2, 2, 1};
  scene.sprite("also_missing", {0, 3, 0});
  // Several frames are drawn because a report repeated on each frame would not show up in a single
  // one.
  for (int frame = 0; frame < 3; ++frame) {
    const DrawStats stats = scene.draw();
    EXPECT_EQ(stats.placeholders, 3);
  }
  const Image img(scene.surface());
  const Projector at{fitViewport(640, 360)};
  const Rgb magenta{255, 0, 255};
  EXPECT_TRUE(sw::testing::near(img.at(at.x(-2), at.y(0)), magenta)) << img.at(at.x(-2), at.y(0));
  // One world unit times the sprite's scale 2: still magenta 0.9 units from its centre.
  EXPECT_TRUE(sw::testing::near(img.at(at.x(2.9f), at.y(0)), magenta)) << img.at(at.x(2.9f), at.y(0));
  // This point is 0.7 units from the centre of the unscaled placeholder, past its half width of
  // 0.5, so the black background must show.
  EXPECT_TRUE(sw::testing::near(img.at(at.x(-2.7f), at.y(0)), {0, 0, 0})) << "the placeholder is one unit wide";
  // Counts the log lines holding the name in quotation marks, so a longer name that merely
  // contains it would not match.
  const auto lines = [&](const std::string& name) {
    return std::count_if(scene.logs.begin(), scene.logs.end(),
                         [&](const std::string& l) { return l.find("\"" + name + "\"") != std::string::npos; });
  };
  EXPECT_EQ(lines("no_such_picture"), 1);
  EXPECT_EQ(lines("also_missing"), 1);
}

TEST(SceneRenderer, AnUnreadablePictureDrawsThePlaceholderAmongGoodOnes) {
  // Several new pictures in one frame are decoded side by side; a bad file must not spoil
  // the others.
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  // The unreadable picture stands between two good ones and is used twice, so the test covers both
  // its neighbours and a repeated use of the same bad file.
  scene.sprite("solid_red", {-3, 0, 0});
  scene.sprite("broken", {0, 0, 0});
  scene.sprite("half_yc", {3, 0, 0});
  scene.sprite("broken", {0, 3, 0});
  EXPECT_EQ(scene.draw().placeholders, 2);
  // A second frame must not report the bad file again: the log is checked after both frames and
  // still has to hold a single line.
  scene.draw();
  const Image img(scene.surface());
  const Projector at{fitViewport(640, 360)};
  EXPECT_TRUE(sw::testing::near(img.at(at.x(-3), at.y(0)), {255, 0, 0}));
  EXPECT_TRUE(sw::testing::near(img.at(at.x(0), at.y(0)), {255, 0, 255}));
  EXPECT_TRUE(sw::testing::near(img.at(at.x(2.5f), at.y(0)), {255, 255, 0}));
  ASSERT_EQ(scene.logs.size(), 1u);
  EXPECT_NE(scene.logs[0].find("cannot read broken.png"), std::string::npos) << scene.logs[0];
}

// With an empty art folder there is no placeholder picture to load either, so the renderer has to
// make the pattern itself.
TEST(SceneRenderer, WithoutAPlaceholderPictureAMagentaCheckerIsDrawn) {
  const sw::testing::TempDir empty("sw_window_empty_art");
  OffscreenScene scene(empty.path());
  scene.sprite("anything", {0, 0, 0}).scale = {2, 2, 1};
  EXPECT_EQ(scene.draw().placeholders, 1);
  const Image img(scene.surface());
  const Projector at{fitViewport(640, 360)};
  // The sprite's scale of 2 makes the pattern span -1 to 1 on both axes, which is 72 x 72 = 5184
  // pixels. World y 1 is the upper edge and so gives the smaller row.
  const int x0 = at.x(-1), y0 = at.y(1), x1 = at.x(1), y1 = at.y(-1);
  const int all = (x1 - x0) * (y1 - y0);
  const int magenta = img.count({255, 0, 255}, x0, y0, x1, y1, 10);
  // Magenta must fill between a third and two thirds of the area, here more than 1728 and fewer
  // than 3456 pixels. That rules out a plain fill without fixing the size of the cells.
  EXPECT_GT(magenta, all / 3) << "magenta cells";
  EXPECT_LT(magenta, all * 2 / 3) << "and dark ones between them";
}

// The window skips drawing a frame whose fingerprint equals the one on screen, so every change
// a player could see must change it, and nothing else may.
TEST(SceneRenderer, TheFingerprintChangesWithEverythingVisible) {
  // Each case makes one change to the sprite, the text or the camera, and that change alone has to
  // give a new fingerprint.
  struct Case {
    const char* what;
    std::function<void(SpriteRenderer&, TextMesh&, Camera&)> change;
  } cases[] = {
      {"moved", [](SpriteRenderer& s, TextMesh&, Camera&) { s.gameObject().setLocalPosition({0.5f, 0, 0}); }},
      {"turned", [](SpriteRenderer& s, TextMesh&, Camera&) { s.gameObject().setLocalRotation(Quat::fromZDeg(10)); }},
      {"scaled", [](SpriteRenderer& s, TextMesh&, Camera&) { s.scale = {1.1f, 1, 1}; }},
      {"other picture", [](SpriteRenderer& s, TextMesh&, Camera&) { s.sprite = "solid_white"; }},
      {"tinted", [](SpriteRenderer& s, TextMesh&, Camera&) { s.color = {1, 0.5f, 1, 1}; }},
      {"faded", [](SpriteRenderer& s, TextMesh&, Camera&) { s.color.a = 0.5f; }},
      {"flipped", [](SpriteRenderer& s, TextMesh&, Camera&) { s.flipY = true; }},
      {"hidden", [](SpriteRenderer& s, TextMesh&, Camera&) { s.setEnabled(false); }},
      {"reordered", [](SpriteRenderer& s, TextMesh&, Camera&) { s.sortingOrder = 20; }},
      {"new text", [](SpriteRenderer&, TextMesh& t, Camera&) { t.text = "Bye"; }},
      {"text colour", [](SpriteRenderer&, TextMesh& t, Camera&) { t.color = {1, 0, 0, 1}; }},
      {"camera zoom", [](SpriteRenderer&, TextMesh&, Camera& c) { c.zoomFactor = 1.5f; }},
      {"camera background", [](SpriteRenderer&, TextMesh&, Camera& c) { c.background = {1, 1, 1, 1}; }},
  };
  // Every case starts from a fresh scene, so changes do not add up and a failure points to its own
  // case.
  for (const Case& c : cases) {
    OffscreenScene scene(sw::testing::fixtureAssets() / "art");
    scene.texts().openFont({});
    SpriteRenderer& s = scene.sprite("solid_red", {0, 0, 0});
    GameObject& label = scene.engine.createObject("Label");
    auto& t = scene.engine.addComponent<TextMesh>(label);
    t.text = "Hi";
    const GameViewport vp = fitViewport(640, 360);
    const uint64_t before = scene.renderer().prepare(scene.engine, vp);
    // A step in which nothing visible changes must leave the fingerprint alone; if it took in time
    // or a step count, no frame could ever be skipped.
    scene.engine.step();
    EXPECT_EQ(scene.renderer().prepare(scene.engine, vp), before) << c.what << ": nothing changed yet";
    c.change(s, t, *scene.camera);
    EXPECT_NE(scene.renderer().prepare(scene.engine, vp), before) << c.what;
  }
}

// The overlay's draw returns how many colliders it outlined: 0 while switched off, then 1, because
// the disabled collider is left out.
TEST(DebugOverlay, OutlinesEnabledCollidersAndNamesWhatIsUnderThePointer) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  scene.texts().openFont({});
  GameObject& button = scene.engine.createObject("PlayButton");
  button.setLocalPosition({2, 1, 0});
  scene.engine.addComponent<BoxCollider>(button).size = {2, 1, 1};
  GameObject& off = scene.engine.createObject("Switched off");
  scene.engine.addComponent<BoxCollider>(off).setEnabled(false);
  const GameViewport vp = fitViewport(640, 360);
  // The scene is drawn first so that the outlines lie on top of it.
  scene.draw();

  DebugOverlay overlay;
  EXPECT_EQ(overlay.draw(scene.sdlRenderer(), scene.engine, vp, scene.texts()), 0) << "off until F1";
  overlay.toggle();
  EXPECT_EQ(overlay.draw(scene.sdlRenderer(), scene.engine, vp, scene.texts()), 1);
  // SDL may hold drawing commands back in a batch. The surface's pixels are read directly below,
  // so the batch has to be carried out first.
  SDL_RenderFlush(scene.sdlRenderer());
  const Image img(scene.surface());
  const Projector at{vp};
  const Rgb green{0, 230, 120};
  // The box is 2 x 1 around (2, 1), so it spans x 1 to 3 and y 0.5 to 1.5. The points tested are
  // the middle of the left edge, the middle of the top edge and the centre.
  EXPECT_TRUE(sw::testing::near(img.at(at.x(1), at.y(1)), green)) << "left edge " << img.at(at.x(1), at.y(1));
  EXPECT_TRUE(sw::testing::near(img.at(at.x(2), at.y(1.5f)), green)) << "top edge " << img.at(at.x(2), at.y(1.5f));
  EXPECT_FALSE(sw::testing::near(img.at(at.x(2), at.y(1)), green)) << "an outline, not a filled box";

  EXPECT_EQ(DebugOverlay::pointerLabel(scene.engine), "(nothing)");
  // The centre of the game area is (320, 180) and a unit is 36 pixels, so this is world (2.5,
  // 1.2), inside the button's box but away from its centre.
  scene.engine.input().pointerMove({320 + 2.5f * 36, 180 + 1.2f * 36});  // game pixels, y up
  EXPECT_EQ(DebugOverlay::pointerLabel(scene.engine), "PlayButton");
}

// Measures the box of green pixels and checks that its middle lies on the object, at pixel (356,
// 144), and that its height suits a text size of 1.
TEST(SceneRenderer, TextIsDrawnCentredInItsColour) {
  OffscreenScene scene(sw::testing::fixtureAssets() / "art");
  ASSERT_TRUE(scene.texts().openFont({})) << "needs fonts-dejavu-core";
  GameObject& o = scene.engine.createObject("Label");
  o.setLocalPosition({1, 1, 0});
  auto& t = scene.engine.addComponent<TextMesh>(o);
  t.text = "WWW";
  t.size = 1;
  t.color = {0, 1, 0, 1};
  EXPECT_EQ(scene.draw().texts, 1);
  const Image img(scene.surface());
  const Projector at{fitViewport(640, 360)};
  const std::vector<int> b = boundsOf(img, {0, 255, 0});
  ASSERT_NE(b[0], -1) << "no green text";
  // Centred on the object; letters about one unit (36 px) tall.
  EXPECT_NEAR((b[0] + b[2]) / 2.0, at.x(1), 3);
  // The middle is allowed a few pixels of error because the box is measured from the inked
  // letters, not from the font's line height.
  EXPECT_NEAR((b[1] + b[3]) / 2.0, at.y(1), 4);
  EXPECT_GT(b[3] - b[1], 20);
  EXPECT_LT(b[3] - b[1], 40);
}

}  // namespace
}  // namespace sw::sdl
