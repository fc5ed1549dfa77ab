// The user-interface canvas: the scaler, anchored rectangles, where they land in the world,
// and buttons that the pointer (and so the script's tap) reaches.
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/PictureStore.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIImage.h"

namespace sw {
namespace {

// Stands in for game code that a button calls. It records the name of the object handed to each
// call, so a test can tell which button was pressed and in what order.
class UiProbe : public Component {
 public:
  // Grows until a test clears it; nothing here empties it between taps.
  std::vector<std::string> calls;
  void Pressed(ObjectRef o) { calls.push_back(o ? o->name() : "?"); }
  // Makes the method callable by name, which is how the onClick entries in the scene text refer to
  // it.
  static void bind(Binder<UiProbe>& b) { b.method("Pressed", &UiProbe::Pressed); }
};
// Lets the scene text create the component from its class name; the probe object could not be
// built without it.
SW_REGISTER_COMPONENT(UiProbe);

// A portrait canvas over a camera at (3, 1): a full-screen backdrop button, and on top of it
// a 200 x 100 button in the top-right corner, 20 units in from both edges.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [3, 1, -10], "components": [{"class": "Camera", "orthographicSize": 8}]},
  {"id": "probe", "name": "Probe", "components": [{"class": "UiProbe"}]},
  {"name": "Canvas", "components": [{"class": "Canvas", "referenceResolution": [900, 1600]}], "children": [
    {"name": "Backdrop", "components": [
      {"class": "UIElement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"class": "UIImage", "sprite": "popup_frame"},
      {"class": "UIButton", "onClick": [{"target": {"ref": "probe"}, "method": "Pressed"}]}]},
    {"name": "Corner", "components": [
      {"class": "UIElement", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]},
      {"class": "UIButton", "onClick": [{"target": {"ref": "probe"}, "method": "Pressed"}]}],
     "children": [{"name": "Label", "components": [
       {"class": "UIElement", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [-10, 0]}]}]}]}]})";

// Loads the scene for every test and offers two fingers: tap() aims at an object's hit box,
// tapPixel() at a point on the screen.
class CanvasTest : public testing::EngineWorld {
 protected:
  void SetUp() override {
    // Half the reference size in both directions, so the canvas stays 900 x 1600 units with half a
    // pixel to a unit. It is set before the first step so that the first layout already uses it.
    engine.services().screenWidth = 450;
    engine.services().screenHeight = 800;
    loader.awaken(loader.stageScene(SceneLoader::parseText(kScene, "Ui.json"), "Ui.json"));
    canvas = engine.find("Canvas")->getComponent<Canvas>();
    probe = engine.find("Probe")->getComponent<UiProbe>();
    // Lays the canvas out, so rectangles and hit boxes are in place before a test reads or taps
    // them.
    engine.step();
  }
  /// A tap on the centre of the named object's hit box, through the main camera.
  void tap(const char* name) { finger.tap(*engine.find(name)); }
  /// A tap at a screen point, in pixels.
  void tapPixel(float x, float y) { pixels.tap({x, y, 0}); }

  testing::TempDir noPrefabs{"sw-no-prefabs"};
  SceneLoader loader{engine, noPrefabs.path()};
  testing::Finger finger{engine};
  // The converter passes x and y through unchanged, so the point given to this finger is already
  // in pixels and no camera is involved.
  testing::Finger pixels{engine, [](Vec3 p) { return Vec2{p.x, p.y}; }};
  Canvas* canvas = nullptr;
  UiProbe* probe = nullptr;
};

// The factor is the number of pixels to a canvas unit, and the size is the screen divided by it.
// For 1800 x 1600 against 900 x 1600 the ratios are 2 and 1: match 0 takes the 2, match 1 takes
// the 1, and 0.5 takes their geometric mean, 1.41421, giving 1800 / 1.41421 = 1272.79 by 1131.37.
TEST_F(CanvasTest, ScalerKeepsTheReferenceSizeOrTheScreenShape) {
  struct Case {
    int sw, sh;
    Vec2 ref;
    float match;
    Vec2 size;
    float factor;
  };
  const Case cases[] = {
      {900, 1600, {900, 1600}, 0.5f, {900, 1600}, 1},
      {450, 800, {900, 1600}, 0.5f, {900, 1600}, 0.5f},
      {1600, 900, {1600, 900}, 0.5f, {1600, 900}, 1},
      // A screen wider than the reference: matching height keeps 1600 high, width keeps 900 wide.
      {1800, 1600, {900, 1600}, 1, {1800, 1600}, 1},
      {1800, 1600, {900, 1600}, 0, {900, 800}, 2},
      {1800, 1600, {900, 1600}, 0.5f, {1272.79f, 1131.37f}, 1.41421f},
  };
  for (const Case& c : cases) {
    engine.services().screenWidth = c.sw;
    engine.services().screenHeight = c.sh;
    canvas->referenceResolution = c.ref;
    canvas->matchWidthOrHeight = c.match;
    // No engine step runs in this loop, so the layout is asked for directly; size and factor are
    // read from its result.
    canvas->layoutNow();
    EXPECT_NEAR(canvas->size().x, c.size.x, 0.05f) << c.sw << "x" << c.sh << " match " << c.match;
    EXPECT_NEAR(canvas->size().y, c.size.y, 0.05f) << c.sw << "x" << c.sh << " match " << c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
  }
}

TEST_F(CanvasTest, AnchoredRectanglesLandWhereTheCameraShowsThem) {
  // The camera shows 16 units of height over 1600 canvas units: 0.01 units a canvas unit.
  auto* corner = engine.find("Corner")->getComponent<UIElement>();
  // Both anchors are the same point, so nothing is stretched and the size is exactly sizeDelta.
  EXPECT_FLOAT_EQ(corner->size().x, 200);
  EXPECT_FLOAT_EQ(corner->size().y, 100);
  const Rect r = corner->worldRect();
  // Top-right of the view: (3 + 4.5, 1 + 8), minus 0.2 in from each edge.
  EXPECT_NEAR(r.max().x, 7.3f, 1e-4f);
  EXPECT_NEAR(r.max().y, 8.8f, 1e-4f);
  // 200 x 100 canvas units are 2 x 1 world units, and extents are half of that.
  EXPECT_NEAR(r.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(r.extents.y, 0.5f, 1e-4f);
  EXPECT_NEAR(r.center.z, -9.0f, 1e-4f) << "one unit in front of the camera";

  auto* label = engine.find("Label")->getComponent<UIElement>();
  // The anchors span the parent's full width and half its height, and sizeDelta is added to that:
  // 200 - 10 = 190 wide, 100 x 0.5 = 50 high. The label's centre lies 25 units, or 0.25, below the
  // parent's.
  EXPECT_FLOAT_EQ(label->size().x, 190);
  EXPECT_FLOAT_EQ(label->size().y, 50);
  EXPECT_NEAR(label->worldRect().center.y, r.center.y - 0.25f, 1e-4f) << "the lower half of its parent";

  auto* backdrop = engine.find("Backdrop")->getComponent<UIElement>();
  // Stretched over all 900 x 1600 units, the backdrop is 9 x 16 in the world, the same as the
  // camera's view.
  EXPECT_NEAR(backdrop->worldRect().extents.x, 4.5f, 1e-4f);
  EXPECT_NEAR(backdrop->worldRect().extents.y, 8.0f, 1e-4f);

  // Layout follows a change at the next step, hit box included.
  corner->anchoredPosition = {-120, -20};
  engine.step();
  // Moving the element 100 units left is 1 world unit, from 7.3 to 6.3. The collider is checked as
  // well, because taps go to it and not to the rectangle.
  EXPECT_NEAR(corner->worldRect().max().x, 6.3f, 1e-4f);
  EXPECT_NEAR(engine.find("Corner")->getComponent<BoxCollider>()->worldBounds().max().x, 6.3f, 1e-4f);
}

// The corner button lies over the backdrop, so a tap there hits both boxes, and only the topmost
// usable button may be called. A button that cannot be pressed lets the tap through to the one
// behind it.
TEST_F(CanvasTest, ButtonsAreTappedThroughTheirHitBoxTopmostFirst) {
  tap("Corner");
  tapPixel(10, 10);  // only the backdrop is there
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Corner", "Backdrop"}));

  auto* corner = engine.find("Corner")->getComponent<UIButton>();
  struct Case {
    const char* what;
    bool enabled;
    bool interactable;
    const char* expected;
  };
  const Case cases[] = {
      {"disabled", false, true, "Backdrop"},
      {"not interactable", true, false, "Backdrop"},
      {"enabled again", true, true, "Corner"},
  };
  for (const Case& c : cases) {
    // The probe and the button live through the whole loop. The record is therefore cleared, and
    // both switches are set, in every case; the last case shows that the button recovers.
    probe->calls.clear();
    corner->setEnabled(c.enabled);
    corner->interactable = c.interactable;
    // Lets the changed switches take effect before the tap.
    engine.step();
    tap("Corner");
    EXPECT_EQ(probe->calls, std::vector<std::string>{c.expected}) << c.what;
  }
  // Here the whole object is switched off, not just its button component, and the backdrop must
  // again receive the tap.
  probe->calls.clear();
  engine.find("Corner")->setActive(false);
  tapPixel(440, 790);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Backdrop"});
}

// The store finds a picture by name but does not keep it alive. Whoever holds the pointer from
// add(), or a sprite cut from it, does that.
TEST(PictureStoreTest, PicturesLiveAsLongAsSomethingShowsThem) {
  Engine engine;
  PictureStore& store = PictureStore::instance(engine);
  EXPECT_EQ(&PictureStore::instance(engine), &store) << "one store for the engine";
  DecodedPicture d;
  d.width = 600;
  d.height = 100;
  // Four bytes to a pixel, so the buffer must hold width x height x 4 bytes.
  d.rgba.assign(600u * 100u * 4u, 0x7f);
  auto picture = store.add(std::move(d));
  // A copy, because the name is still needed for lookups after the picture itself is gone.
  const std::string name = picture->name;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(name.rfind("net:", 0), 0u);
  EXPECT_EQ(store.find(name), picture);

  // A cut larger than the picture keeps what the picture has.
  UISprite s = cutSprite(picture, 737, 116, {1, 1});
  EXPECT_EQ(s.width, 600);
  EXPECT_EQ(s.height, 100);
  EXPECT_EQ(s.name(), name);
  // This cut fits inside the 600 x 100 picture, so its size is kept as asked.
  UISprite small = cutSprite(picture, 512, 50, {1, 0.5f});
  EXPECT_EQ(small.width, 512);
  EXPECT_EQ(small.height, 50);

  auto other = store.add(DecodedPicture{1, 1, {0, 0, 0, 0}});
  EXPECT_NE(other->name, name);
  // Drops the direct pointer; the two sprites are now the only holders.
  picture.reset();
  EXPECT_NE(store.find(name), nullptr) << "the sprites still show it";
  // Both sprites have to let go before the lookup fails. The other picture, still held, plays no
  // part in this.
  s = {};
  small = {};
  EXPECT_EQ(store.find(name), nullptr);
}

// A picture added to one engine's store cannot be found through another's, and a sprite owns a
// share of its picture, so it can outlive the engine it came from.
TEST(PictureStoreTest, EachEngineKeepsItsOwnPictures) {
  Engine a;
  Engine b;
  auto picture = PictureStore::instance(a).add(DecodedPicture{1, 1, {1, 2, 3, 4}});
  EXPECT_NE(&PictureStore::instance(a), &PictureStore::instance(b));
  EXPECT_EQ(PictureStore::instance(a).find(picture->name), picture);
  EXPECT_EQ(PictureStore::instance(b).find(picture->name), nullptr);
  EXPECT_EQ(PictureStore::instance(b).count(), 0u);
  // Declared outside the block below, so that it survives the engine created there.
  UISprite shown = cutSprite(picture, 1, 1, {});
  {
    Engine gone;
    // Two pixels of four bytes make the 8 bytes checked below. The pointer from add() is
    // temporary, which leaves the sprite as the only holder once the engine is destroyed.
    shown = cutSprite(PictureStore::instance(gone).add(DecodedPicture{2, 1, std::vector<uint8_t>(8, 9)}), 2, 1, {});
  }
  ASSERT_FALSE(shown.empty()) << "a sprite keeps its pixels after its engine's store is gone";
  EXPECT_EQ(shown.picture->rgba.size(), 8u);
}

}  // namespace
}  // namespace sw
