// Canvas elements in the window: where an image's rectangle lands, sprite cuts of run-time
// pictures (counted from the bottom-left), texts placed by their alignment, and how canvas
// graphics sort against the scene's sprites and each other.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenScene.h"
#include "WindowTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PictureStore.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace sw::sdl {
namespace {

// The fixture camera shows 10 world units of height; a 1600 x 900 reference canvas on the
// 640 x 360 target is 1600 x 900 canvas units, 0.4 pixels each.
class CanvasScene : public OffscreenScene {
 public:
  // The viewport is published before the canvas exists, so the first layout already works with the
  // 640 x 360 target.
  CanvasScene() : OffscreenScene(sw::testing::fixtureAssets() / "art") {
    publish(fitViewport(640, 360), engine.services());
    canvasObject = &engine.createObject("Canvas");
    canvas = &engine.addComponent<Canvas>(*canvasObject);
  }
  // Creates the element under the canvas unless a parent is given. Nothing is laid out yet, so the
  // caller can go on setting fields until frame() is called.
  UIElement& element(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent ? parent : canvasObject);
    auto& e = engine.addComponent<UIElement>(o);
    e.anchorMin = anchorMin;
    e.anchorMax = anchorMax;
    e.sizeDelta = sizeDelta;
    return e;
  }
  UIImage& image(const std::string& name, const std::string& picture, Vec2 anchorMin = {0, 0}, Vec2 anchorMax = {1, 1},
                 Vec2 sizeDelta = {0, 0}) {
    // With the default anchors the image covers the whole canvas. The picture name may be empty
    // when a test supplies an override sprite instead.
    UIElement& e = element(name, anchorMin, anchorMax, sizeDelta);
    auto& i = engine.addComponent<UIImage>(e.gameObject());
    i.sprite = picture;
    return i;
  }
  // Lays the canvas out (on the step) and draws.
  DrawStats frame() {
    // The step must come first: drawing uses the placements that the layout writes.
    engine.step();
    return draw();
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// Black is also what shows where nothing has been drawn.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

struct ImageCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  bool preserveAspect;
  int x0, y0, x1, y1;  // expected red pixels, window coordinates, exclusive end
};

// GoogleTest finds this function by its name and signature and prints the case's description with
// a failure, instead of the raw bytes of the struct.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.what; }

class CanvasImagePlacement : public ::testing::TestWithParam<ImageCase> {};

// Draws one red image and compares the bounds of the red pixels with the expected window
// rectangle. The scene is built inside the test, so every case starts with an empty canvas.
TEST_P(CanvasImagePlacement, FillsItsRectangle) {
  const ImageCase& c = GetParam();
  CanvasScene scene;
  UIImage& red = scene.image("Red", "solid_red", c.anchorMin, c.anchorMax, c.sizeDelta);
  auto* e = red.getComponent<UIElement>();
  e->pivot = c.pivot;
  e->anchoredPosition = c.anchoredPosition;
  red.preserveAspect = c.preserveAspect;
  EXPECT_EQ(scene.frame().images, 1);
  // The bounds come as left, top, right and bottom. The comparisons allow one pixel for rounding
  // at the edges.
  const std::vector<int> b = boundsOf(Image(scene.surface()), kRed);
  EXPECT_NEAR(b[0], c.x0, 1) << "left";
  EXPECT_NEAR(b[1], c.y0, 1) << "top";
  EXPECT_NEAR(b[2], c.x1, 1) << "right";
  EXPECT_NEAR(b[3], c.y1, 1) << "bottom";
}

// Canvas y runs up and window y runs down. In the moved case the centre is 200 units right and 100
// down from the middle, or 80 and 40 pixels, so it lands at (400, 220); 400 x 200 units are 160 x
// 80 pixels, giving 320..480 by 180..260. The square case has the same 160 x 80 box in the middle,
// where a square can only be 80 wide: 280..360.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CanvasImagePlacement,
    ::testing::Values(
        ImageCase{"stretched over the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 0, 0, 640, 360},
        ImageCase{"top-left quarter", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {800, 450}, false, 0, 0, 320, 180},
        ImageCase{"moved right and down", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -100}, {400, 200}, false, 320, 180,
                  480, 260},
        ImageCase{"square picture kept square", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, true, 280, 140,
                  360, 220}));

// An 8 x 8 picture in four colours, rows from the top: blue | white over green | red.
std::shared_ptr<const StoredPicture> quadrants(Engine& engine) {
  // The returned pointer, or a sprite cut from it, keeps the picture alive; the store alone does
  // not, so callers must hold on to one of them.
  DecodedPicture d;
  d.width = d.height = 8;
  d.rgba.resize(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const Rgb c = y < 4 ? (x < 4 ? kBlue : kWhite) : (x < 4 ? kGreen : kRed);
      // Rows follow one another from the top with four bytes to a pixel: x = 4, y = 0 starts at
      // byte 16 and is white.
      uint8_t* p = &d.rgba[static_cast<size_t>((y * 8 + x) * 4)];
      p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b), p[3] = 255;
    }
  return PictureStore::instance(engine).add(std::move(d));
}

// A cut's y counts up from the bottom row, while the pixel data starts at the top. The 4 x 4 cut
// at (0, 4) therefore shows the upper left quarter, which is blue.
TEST(CanvasDrawing, ASpriteCutCountsRowsFromTheBottom) {
  struct Case {
    const char* what;
    int x, y;
    Rgb shows;
  } cases[] = {
      {"bottom left", 0, 0, kGreen}, {"bottom right", 4, 0, kRed}, {"top left", 0, 4, kBlue}, {"top right", 4, 4, kWhite}};
  for (const Case& c : cases) {
    CanvasScene scene;
    UIImage& image = scene.image("Downloaded", "solid_red");  // the override wins over the named picture
    // The picture is made in place and its pointer dropped, so the cut is what keeps it alive
    // until the image takes it over.
    UISprite cut = cutSprite(quadrants(scene.engine), 4, 4, {0.5f, 0.5f});
    cut.x = c.x;
    cut.y = c.y;
    image.setOverrideSprite(cut);
    scene.frame();
    const Image img(scene.surface());
    const int all = 640 * 360;
    // At least 218,880 of the 230,400 pixels must show the quarter's colour. A cut taken from the
    // wrong place would bring in another colour and fall far short.
    EXPECT_GT(img.count(c.shows, 0, 0, 640, 360, 10), all * 95 / 100) << c.what << ": the cut fills the canvas";
  }
}

TEST(CanvasDrawing, APictureTooSmallForItsCutShowsWhatItHas) {
  CanvasScene scene;
  UIImage& image = scene.image("Downloaded", "");
  // Only 8 x 8 of the 512 x 512 asked for exist, so the whole picture is stretched over the
  // canvas: blue shows near the upper left and red near the lower right.
  image.setOverrideSprite(cutSprite(quadrants(scene.engine), 512, 512, {0.5f, 0.5f}));
  scene.frame();
  const Image img(scene.surface());
  EXPECT_TRUE(sw::testing::near(img.at(100, 80), kBlue)) << img.at(100, 80);
  EXPECT_TRUE(sw::testing::near(img.at(540, 280), kRed)) << img.at(540, 280);
}

// Follows a picture from first drawing to removal. The image is its only holder, so clearing the
// override frees the picture at once, while the renderer drops its texture at the next frame.
TEST(CanvasDrawing, ARunTimePictureKeepsItsTextureOnlyWhileShown) {
  CanvasScene scene;
  UIImage& image = scene.image("Downloaded", "");
  std::string name;
  {
    // The block and the move leave no second sprite behind. One more copy would keep the picture
    // in the store and the lookup below would still find it. The name is copied before the move.
    UISprite cut = cutSprite(quadrants(scene.engine), 8, 8, {0.5f, 0.5f});
    name = cut.name();
    image.setOverrideSprite(std::move(cut));
  }
  // Two frames, so that a texture made anew for each frame would show up as a count above one.
  scene.frame();
  scene.frame();
  EXPECT_EQ(scene.renderer().storedTextureCount(), 1) << "made once, kept while shown";
  image.clearOverrideSprite();
  EXPECT_EQ(PictureStore::instance(scene.engine).find(name), nullptr);
  scene.frame();
  EXPECT_EQ(scene.renderer().storedTextureCount(), 0);
  // The message part is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(scene.logs.empty()) << scene.logs.front();
}

// Draws the same three letters with different alignments and finds them by their colour. Each case
// checks just the edges its alignment fixes, or the middle where the text is centred.
TEST(CanvasDrawing, TextSitsInItsRectangleByAlignment) {
  // The rectangle is the middle of the canvas: window pixels 160..480 x 90..270.
  struct Case {
    TextAnchor anchor;
    int left, top, right, bottom;  // -1: not checked on that side; otherwise the edge it touches
    bool centredX, centredY;
  } cases[] = {
      {TextAnchor::UpperLeft, 160, 90, -1, -1, false, false},
      {TextAnchor::MiddleCenter, -1, -1, -1, -1, true, true},
      {TextAnchor::LowerRight, -1, -1, 480, 270, false, false},
      {TextAnchor::UpperCenter, -1, 90, -1, -1, true, false},
      {TextAnchor::MiddleLeft, 160, -1, -1, -1, false, true},
  };
  for (const Case& c : cases) {
    CanvasScene scene;
    ASSERT_TRUE(scene.texts().openFont({})) << "needs fonts-dejavu-core";
    // 800 x 450 canvas units at 0.4 pixels are 320 x 180 pixels around the window's centre.
    UIElement& box = scene.element("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 450});
    auto& t = scene.engine.addComponent<UIText>(box.gameObject());
    t.text = "WWW";
    t.fontSize = 90;  // 36 pixels
    t.color = {0, 1, 0, 1};
    t.alignment = c.anchor;
    EXPECT_EQ(scene.frame().texts, 1);
    const std::vector<int> b = boundsOf(Image(scene.surface()), kGreen);
    // The enum value is used as an index into its table of names, which gives readable messages.
    const char* what = EnumNames<TextAnchor>::names[static_cast<size_t>(c.anchor)];
    // A left bound of -1 means that no green pixel was found. The test stops there, as the
    // comparisons below would say nothing useful.
    ASSERT_NE(b[0], -1) << what << ": no text drawn";
    EXPECT_GT(b[3] - b[1], 20) << what << ": letters about 36 px tall";
    EXPECT_LT(b[3] - b[1], 40) << what;
    // Glyphs keep a few pixels of their line box around them.
    if (c.left >= 0) {
      EXPECT_NEAR(b[0], c.left, 6) << what << " left";
    }
    if (c.right >= 0) {
      EXPECT_NEAR(b[2], c.right, 6) << what << " right";
    }
    if (c.top >= 0) {
      EXPECT_NEAR(b[1], c.top, 10) << what << " top";
    }
    if (c.bottom >= 0) {
      EXPECT_NEAR(b[3], c.bottom, 12) << what << " bottom";
    }
    if (c.centredX) {
      // The middle of the drawn letters is compared with the middle of the rectangle, which is
      // also the window's centre (320, 180). Halving by 2.0 keeps half pixels.
      EXPECT_NEAR((b[0] + b[2]) / 2.0, 320, 3) << what << " centred across";
    }
    if (c.centredY) {
      EXPECT_NEAR((b[1] + b[3]) / 2.0, 180, 6) << what << " centred up and down";
    }
  }
}

// The images here cover the whole canvas unless a case moves or hides them, so the colour of the
// centre pixel tells which graphic was drawn last.
TEST(CanvasDrawing, SortsByCanvasOrderThenHierarchy) {
  struct Case {
    const char* what;
    std::function<void(CanvasScene&)> setUp;
    Rgb centre;
  } cases[] = {
      {"the canvas covers ordinary sprites",
       [](CanvasScene& s) {
         s.sprite("solid_red", {0, 0, 0}).scale = {20, 20, 1};
         s.image("White", "solid_white");
       },
       kWhite},
      {"a sprite sorted above the canvas covers it",
       [](CanvasScene& s) {
         s.sprite("solid_red", {0, 0, 0}).scale = {20, 20, 1};
         s.image("White", "solid_white");
         // Puts the whole canvas below the sprite, which keeps its default order; in the case
         // before, the same two graphics give white.
         s.canvas->sortingOrder = -1;
       },
       kRed},
      {"a later sibling draws over an earlier one",
       [](CanvasScene& s) {
         s.image("White", "solid_white");
         s.image("Red", "solid_red");
       },
       kRed},
      {"a child draws over its parent",
       [](CanvasScene& s) {
         UIImage& parent = s.image("Red", "solid_red");
         // The child is given just an image and no rectangle of its own by the test, and it must
         // still cover the parent's centre.
         GameObject& child = s.engine.createObject("White", &parent.gameObject());
         s.engine.addComponent<UIImage>(child).sprite = "solid_white";
       },
       kWhite},
      {"a switched-off image is not drawn",
       [](CanvasScene& s) {
         s.image("White", "solid_white");
         s.image("Red", "solid_red").setEnabled(false);
       },
       kWhite},
      {"an image of an inactive object is not drawn",
       [](CanvasScene& s) {
         s.image("White", "solid_white");
         s.image("Red", "solid_red").gameObject().setActive(false);
       },
       kWhite},
      {"an image off any canvas is not drawn",
       [](CanvasScene& s) {
         // Without a parent the object becomes a root outside the canvas, so its image has no
         // canvas to be drawn by and the background stays visible.
         s.image("White", "solid_white").gameObject().setParent(nullptr);
       },
       kBlack},
      {"tint and opacity apply",
       [](CanvasScene& s) { s.image("White", "solid_white").color = {0, 0, 1, 1}; },
       kBlue},
  };
  for (const Case& c : cases) {
    CanvasScene scene;
    c.setUp(scene);
    scene.frame();
    const Image img(scene.surface());
    // The tint multiplies the picture's colour, so a white picture tinted (0, 0, 1) shows as blue.
    EXPECT_TRUE(sw::testing::near(img.at(320, 180), c.centre)) << c.what << ": " << img.at(320, 180);
  }
}

// The window skips a frame whose fingerprint did not change, so canvas changes must show in it.
TEST(CanvasDrawing, TheFingerprintChangesWithCanvasContent) {
  // Each case makes one change to an otherwise still scene. The new override has the same pixels
  // as the old one but is a separate stored picture, so it must count as a change too.
  struct Case {
    const char* what;
    std::function<void(UIImage&, UIText&)> change;
  } cases[] = {
      {"new override picture", [](UIImage& i, UIText&) { i.setOverrideSprite(cutSprite(quadrants(i.engine()), 8, 8, {})); }},
      {"other cut",
       [](UIImage& i, UIText&) {
         // Edits a copy of the sprite and sets it again. The cut goes from the full 8 x 8 picture
         // to its right half, columns 4 to 7, with the picture itself unchanged.
         UISprite s = i.overrideSprite();
         s.x = 4;
         s.width = 4;
         i.setOverrideSprite(s);
       }},
      {"moved", [](UIImage& i, UIText&) { i.getComponent<UIElement>()->anchoredPosition = {10, 0}; }},
      {"faded", [](UIImage& i, UIText&) { i.color.a = 0.5f; }},
      {"new text", [](UIImage&, UIText& t) { t.text = "3"; }},
      {"realigned", [](UIImage&, UIText& t) { t.alignment = TextAnchor::UpperLeft; }},
  };
  for (const Case& c : cases) {
    CanvasScene scene;
    scene.texts().openFont({});
    UIImage& image = scene.image("Offer", "", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    image.setOverrideSprite(cutSprite(quadrants(scene.engine), 8, 8, {}));
    UIElement& box = scene.element("Countdown", {0, 0}, {1, 1}, {0, 0});
    auto& t = scene.engine.addComponent<UIText>(box.gameObject());
    t.text = "4";
    // The same viewport goes into each call, so a different result can come only from the scene.
    const GameViewport vp = fitViewport(640, 360);
    scene.engine.step();
    const uint64_t before = scene.renderer().prepare(scene.engine, vp);
    scene.engine.step();
    // A step with no change must give the same value. If the fingerprint varied from frame to
    // frame, the inequality below would hold for any case and prove nothing.
    EXPECT_EQ(scene.renderer().prepare(scene.engine, vp), before) << c.what << ": nothing changed yet";
    c.change(image, t);
    // The step lets the layout apply the change first; the moved image, for one, gets its new
    // place there.
    scene.engine.step();
    EXPECT_NE(scene.renderer().prepare(scene.engine, vp), before) << c.what;
  }
}

}  // namespace
}  // namespace sw::sdl
