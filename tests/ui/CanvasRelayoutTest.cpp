// The canvas lays its elements out again only when something a layout reads has changed.
// Each case changes one such thing between steps; the step must leave every element, hit box
// and the canvas itself exactly where a full layout puts them, and where the change says.
// (Texts are fitted to their rectangle when drawn, so a text change needs no layout.)
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"

namespace sw {
namespace {

// A landscape canvas: a panel on the left half holding a button at its top and a plain
// holder object (no UIElement) with a label in it; a badge in the canvas's top-right corner.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera", "orthographicSize": 4.5}]},
  {"name": "Canvas", "components": [{"class": "Canvas", "referenceResolution": [1600, 900]}], "children": [
    {"name": "Panel", "components": [
      {"class": "UIElement", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}], "children": [
      {"name": "Button", "components": [
        {"class": "UIElement", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -10], "sizeDelta": [300, 80]},
        {"class": "UIButton"}]},
      {"name": "Holder", "children": [
        {"name": "Label", "components": [
          {"class": "UIElement", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-20, 60]},
          {"class": "UIText", "text": "Hello"}]}]}]},
    {"name": "Badge", "components": [
      {"class": "UIElement", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 50]}]}]}]})";

// Compares floats by their bits, so a difference in the last place counts as a change. This is
// stricter than ==: 0 and -0 differ here, while a NaN equals another with the same bits.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Everything a layout writes, bit for bit, by object name.
struct Placement {
  // The box array holds the collider's centre in its first three places and its size in the last
  // three. Parts an object lacks stay zero, so adding or losing one normally shows up as a
  // difference too.
  uint32_t pos[3], scale[3], size[2], box[6];
  bool boxOn;
  bool operator==(const Placement&) const = default;
};
using Snapshot = std::map<std::string, Placement>;

// Holds one engine for the whole table and swaps the scene inside it through reload(). Cases
// change objects through at() and element(), read the result with rect(), and expectFresh() then
// compares two snapshots around a forced full layout.
class CanvasRelayoutTest : public testing::EngineWorld {
 public:  // the case table acts on the fixture
  /// A fresh copy of the scene, its start steps run.
  void reload() {
    // Walks a copy of the root list, because destroying an object changes the engine's own list
    // during the loop. Each id is looked up again, and one that no longer names an object is
    // skipped.
    for (SlotId r : std::vector<SlotId>(engine.roots()))
      if (GameObject* o = engine.object(r)) engine.destroy(*o);
    // The services outlive the scene, so the size must be put back here: the first case leaves the
    // width at 800.
    engine.services().screenWidth = 1600;
    engine.services().screenHeight = 900;
    loader.awaken(loader.stageScene(SceneLoader::parseText(kScene, "Relayout.json"), "Relayout.json"));
    // The earlier pointer belonged to the scene just destroyed, so it is fetched again with every
    // reload.
    canvas = engine.find("Canvas")->getComponent<Canvas>();
    // These steps lay the new scene out before a case touches it. The step after the change is
    // then a repeated layout, not the first one.
    engine.step();
    engine.step();
  }
  /// An object by name, active or not.
  GameObject& at(const char* name) {
    // The callback returns false once it has a match, which asks the walk to end at the first
    // object of that name.
    GameObject* found = nullptr;
    engine.forEachObject([&](GameObject& o) {
      if (o.name() == name) found = &o;
      return found == nullptr;
    });
    // The method returns a reference, so a missing object has to throw. A mistyped name then fails
    // the test with that name in the message.
    if (!found) throw MissingReference(std::string("test: no object ") + name);
    return *found;
  }
  // The object must have a UIElement, as the result is dereferenced unchecked. Holder, for one,
  // has none until a case adds it.
  UIElement& element(const char* name) { return *at(name).getComponent<UIElement>(); }
  Rect rect(const char* name) { return element(name).worldRect(); }

  // Objects are keyed by name, so names in the scene must be unique: a second object with the same
  // name would overwrite the first and go unchecked.
  Snapshot snapshot() {
    Snapshot s;
    engine.forEachObject([&](GameObject& o) {
      // The braces zero every field. Without them the fields skipped below would hold leftovers,
      // and two snapshots of the same scene could differ.
      Placement p{};
      const Vec3 pos = o.localPosition(), scale = o.localScale();
      p.pos[0] = bits(pos.x), p.pos[1] = bits(pos.y), p.pos[2] = bits(pos.z);
      p.scale[0] = bits(scale.x), p.scale[1] = bits(scale.y), p.scale[2] = bits(scale.z);
      if (auto* e = o.getComponent<UIElement>()) p.size[0] = bits(e->size().x), p.size[1] = bits(e->size().y);
      if (auto* b = o.getComponent<BoxCollider>()) {
        p.box[0] = bits(b->center.x), p.box[1] = bits(b->center.y), p.box[2] = bits(b->center.z);
        p.box[3] = bits(b->size.x), p.box[4] = bits(b->size.y), p.box[5] = bits(b->size.z);
        p.boxOn = b->enabled();
      }
      s[o.name()] = p;
      return true;
    });
    return s;
  }
  /// The step's layout left everything where a full layout, made now, puts it.
  void expectFresh(const std::string& what) {
    // Must run after the step. The snapshot has to come before layoutNow(), which overwrites the
    // placements the step left; taken later, both snapshots would show the full layout and always
    // agree.
    const Snapshot stepped = snapshot();
    canvas->layoutNow();
    EXPECT_TRUE(stepped == snapshot()) << what << ": the step left a stale layout";
  }

  // Declared before the loader, since members are initialised in this order and the loader is
  // given this directory's path.
  testing::TempDir noPrefabs{"sw-no-prefabs"};
  SceneLoader loader{engine, noPrefabs.path()};
  Canvas* canvas = nullptr;
};

// Each case is checked in two ways. Its own check proves that the change moved things to the right
// place, and expectFresh proves that nothing else in the scene was left behind.
TEST_F(CanvasRelayoutTest, EveryChangeALayoutReadsIsLaidOutAtTheNextStep) {
  // 1600 x 900 canvas units over 9 world units of height: 0.01 units a canvas unit.
  reload();
  // The view is 16 x 9 world units around the origin. The panel spans x from -8 to 0, so its
  // centre is -4; the button hangs 10 canvas units, or 0.1, below the top edge at 4.5.
  ASSERT_NEAR(rect("Panel").center.x, -4, 1e-4f);
  ASSERT_NEAR(rect("Button").max().y, 4.4f, 1e-4f);
  struct Case {
    const char* what;
    std::function<void(CanvasRelayoutTest&)> change;
    std::function<void(CanvasRelayoutTest&)> check;
  };
  // Expected values follow from the canvas unit. With the reference at 3200 x 1800 a unit shrinks
  // to 0.005, so the 50 unit badge is 0.25 wide and its extent 0.125. With pivot (0, 0) the
  // badge's lower left corner sits on the canvas corner, so its left edge is at 8.
  const Case cases[] = {
      {"screen size", [](CanvasRelayoutTest& t) { t.engine.services().screenWidth = 800; },  // half as wide: 1131 x 1273
       [](CanvasRelayoutTest& t) {
         // The width ratio is 800 / 1600 = 0.5 and the height ratio 1. Their geometric mean,
         // 0.7071, gives 800 / 0.7071 = 1131 by 900 / 0.7071 = 1273, which has the screen's shape.
         EXPECT_NEAR(t.canvas->size().x / t.canvas->size().y, 800.0f / 900.0f, 1e-4f);
         EXPECT_NEAR(t.rect("Panel").max().x, 0, 1e-4f) << "still the left half";
       }},
      {"canvas reference", [](CanvasRelayoutTest& t) { t.canvas->referenceResolution = {3200, 1800}; },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Badge").extents.x, 0.125f, 1e-4f) << "50 of 3200 wide is half as much"; }},
      {"anchors of a parent", [](CanvasRelayoutTest& t) { t.element("Panel").anchorMax = {1, 1}; },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Button").center.x, 0, 1e-4f) << "the child follows its parent"; }},
      {"pivot", [](CanvasRelayoutTest& t) { t.element("Badge").pivot = {0, 0}; },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Badge").min().x, 8, 1e-4f); }},
      {"anchored position", [](CanvasRelayoutTest& t) { t.element("Button").anchoredPosition = {100, -10}; },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Button").center.x, -3, 1e-4f); }},
      {"size delta", [](CanvasRelayoutTest& t) { t.element("Button").sizeDelta = {400, 80}; },
       [](CanvasRelayoutTest& t) {
         // 400 canvas units at 0.01 are 4 world units, and an extent is half of that. The
         // collider's own size is in canvas units, as the later check for 300 shows, so the hit
         // box is compared by its world bounds.
         EXPECT_NEAR(t.rect("Button").extents.x, 2, 1e-4f);
         EXPECT_NEAR(t.at("Button").getComponent<BoxCollider>()->worldBounds().extents.x, 2, 1e-4f) << "hit box";
       }},
      {"object moved by game code", [](CanvasRelayoutTest& t) { t.at("Badge").setLocalPosition({0, 0, 0}); },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Badge").max().x, 8, 1e-4f) << "back in its corner"; }},
      {"hit box resized by game code", [](CanvasRelayoutTest& t) { t.at("Button").getComponent<BoxCollider>()->size = {1, 1, 1}; },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.at("Button").getComponent<BoxCollider>()->size.x, 300, 1e-4f); }},
      {"reparented under another element", [](CanvasRelayoutTest& t) { t.at("Badge").setParent(&t.at("Panel")); },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Badge").max().x, 0, 1e-4f) << "in the panel's corner now"; }},
      {"reparented out of its element", [](CanvasRelayoutTest& t) { t.at("Holder").setParent(&t.at("Canvas")); },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Label").extents.x, 7.9f, 1e-4f) << "the canvas's width less 20"; }},
      {"element added to a plain holder",
       [](CanvasRelayoutTest& t) {
         // The label stretches across its nearest element above. With this 200 unit rectangle on
         // the holder it becomes 200 - 20 = 180 units wide, an extent of 0.9; inside the panel it
         // was 780 units wide.
         t.add<UIElement>(t.at("Holder"), [](UIElement& e) {
           e.anchorMin = {0, 0};
           e.anchorMax = {0, 0};
           e.sizeDelta = {200, 200};
         });
       },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Label").extents.x, 0.9f, 1e-4f) << "the label is inside the new rectangle"; }},
      {"element destroyed", [](CanvasRelayoutTest& t) { t.engine.destroy(t.element("Panel")); },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Label").extents.x, 7.9f, 1e-4f) << "the canvas's rectangle passes down"; }},
      {"element made under the canvas",
       [](CanvasRelayoutTest& t) {
         // Starts away from the panel's centre, so the check passes only if the layout has moved
         // the new object.
         GameObject& o = t.object("Late", {5, 5, 0}, &t.at("Panel"));
         t.add<UIElement>(o, [](UIElement& e) { e.sizeDelta = {10, 10}; });
       },
       [](CanvasRelayoutTest& t) { EXPECT_NEAR(t.rect("Late").center.x, -4, 1e-4f) << "centred in the panel"; }},
      {"button deactivated", [](CanvasRelayoutTest& t) { t.at("Button").setActive(false); },
       [](CanvasRelayoutTest& t) { EXPECT_FALSE(t.at("Button").getComponent<BoxCollider>()->enabled()); }},
      {"button's parent deactivated and the button changed while hidden",
       [](CanvasRelayoutTest& t) {
         t.at("Panel").setActive(false);
         // This step runs while the panel is hidden. Without it, switching the panel off and on
         // again would cancel out before any layout could see it.
         t.engine.step();
         t.element("Button").sizeDelta = {100, 100};
         t.at("Panel").setActive(true);
       },
       [](CanvasRelayoutTest& t) {
         // The box must be back on and have the size set while hidden: 100 units are 1 world unit,
         // an extent of 0.5.
         EXPECT_TRUE(t.at("Button").getComponent<BoxCollider>()->enabled());
         EXPECT_NEAR(t.rect("Button").extents.x, 0.5f, 1e-4f);
       }},
      {"hit box switched off by game code",
       [](CanvasRelayoutTest& t) { t.at("Button").getComponent<BoxCollider>()->setEnabled(false); },
       [](CanvasRelayoutTest& t) { EXPECT_TRUE(t.at("Button").getComponent<BoxCollider>()->enabled()); }},
      {"camera moved and zoomed",
       [](CanvasRelayoutTest& t) {
         // An orthographic size of 9 shows 18 units of height and 32 of width around (2, 1). The
         // left half then runs from -14 to 2, with its centre at -6.
         t.at("Main Camera").setPosition({2, 1, -10});
         t.at("Main Camera").getComponent<Camera>()->orthographicSize = 9;
       },
       [](CanvasRelayoutTest& t) {
         EXPECT_NEAR(t.rect("Panel").center.x, -6, 1e-4f);
         EXPECT_NEAR(t.rect("Panel").center.y, 1, 1e-4f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reload();  // a case's change stays out of the next one
    c.change(*this);
    // The step is the only layout between the change and its check. expectFresh comes last because
    // its forced layout would hide a change that the step had missed.
    engine.step();
    c.check(*this);
    expectFresh(c.what);
  }
}

}  // namespace
}  // namespace sw
