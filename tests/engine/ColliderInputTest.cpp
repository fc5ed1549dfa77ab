// Box colliders (world bounds, the tools' overlap test), the orthographic camera and the one
// pointer: picking, and down / drag / up delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"

namespace sw {
namespace {

// Counts the pointer events that reach it, and records the frame of each drag so a test can check
// which steps produced one.
class PiTouch : public Component {
 public:
  int downs = 0, drags = 0, ups = 0;
  std::vector<uint64_t> dragFrames;
  void onPointerDown() override { ++downs; }
  void onPointerDrag() override {
    ++drags;
    dragFrames.push_back(engine().frame());
  }
  void onPointerUp() override { ++ups; }
  // Nothing is exposed by name, because pointer events arrive through the virtual handlers above.
  static void bind(Binder<PiTouch>&) {}
};
SW_REGISTER_COMPONENT(PiTouch);

// --- overlap and bounds ------------------------------------------------------------------------

struct OverlapCase {
  const char* name;
  Vec3 aPos, aSize, bPos, bSize;
  bool overlap;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class BoxOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(BoxOverlap, WorldBoundsIntersectOnAllThreeAxesTouchingCounts) {
  const OverlapCase& c = GetParam();
  Engine engine;
  GameObject& a = engine.createObject("A");
  GameObject& b = engine.createObject("B");
  a.setPosition(c.aPos);
  b.setPosition(c.bPos);
  auto& ba = engine.addComponent<BoxCollider>(a);
  auto& bb = engine.addComponent<BoxCollider>(b);
  ba.size = c.aSize;
  bb.size = c.bSize;
  // Asked in both orders, because the answer must not depend on which box comes first.
  EXPECT_EQ(BoxCollider::overlaps(ba, bb), c.overlap);
  EXPECT_EQ(BoxCollider::overlaps(bb, ba), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxOverlap,
    ::testing::Values(OverlapCase{"TouchingOnX", {0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {2, 2, 2}, true},
                      OverlapCase{"GapOnX", {0, 0, 0}, {2, 2, 2}, {2.01f, 0, 0}, {2, 2, 2}, false},
                      OverlapCase{"TouchingAtACorner", {0, 0, 0}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, true},
                      OverlapCase{"TouchingOnZ", {0, 0, 0}, {2, 2, 2}, {0, 0, 2}, {2, 2, 2}, true},
                      OverlapCase{"SeparatedOnZOnly", {0, 0, 0}, {2, 2, 2}, {0, 0, 2.5f}, {2, 2, 2}, false},
                      OverlapCase{"Inside", {0, 0, 0}, {2, 2, 2}, {0.2f, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, true},
                      OverlapCase{"FlatBoxesAtOneDepth", {0, 0, 0}, {2, 2, 0}, {1.5f, 0, 0}, {2, 2, 0}, true},
                      OverlapCase{"FlatBoxesAtTwoDepths", {0, 0, 0}, {2, 2, 0}, {1.5f, 0, 0.1f}, {2, 2, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// worldCenter and extents are the expected results. Extents are half sizes, measured from the
// centre to a face.
struct BoundsCase {
  const char* name;
  Vec3 parentPos, parentScale;
  float parentDeg;
  Vec3 childPos, center, size;
  Vec3 worldCenter, extents;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class BoxBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoxBounds, FollowTheParentChainsPositionScaleAndRotation) {
  const BoundsCase& c = GetParam();
  Engine engine;
  GameObject& parent = engine.createObject("Parent");
  parent.setLocalPosition(c.parentPos);
  parent.setLocalScale(c.parentScale);
  parent.setLocalRotation(Quat::fromZDeg(c.parentDeg));
  GameObject& child = engine.createObject("Child", &parent);
  child.setLocalPosition(c.childPos);
  auto& box = engine.addComponent<BoxCollider>(child);
  box.center = c.center;
  box.size = c.size;
  // The result is aligned to the world axes, so for a turned box it is the box that encloses it,
  // not the turned box itself.
  const Rect r = box.worldBounds();
  // The tolerance covers rounding in the rotation and the expected 0.70711, which is written to
  // five digits.
  EXPECT_NEAR(r.center.x, c.worldCenter.x, 1e-4);
  EXPECT_NEAR(r.center.y, c.worldCenter.y, 1e-4);
  EXPECT_NEAR(r.center.z, c.worldCenter.z, 1e-4);
  EXPECT_NEAR(r.extents.x, c.extents.x, 1e-4);
  EXPECT_NEAR(r.extents.y, c.extents.y, 1e-4);
  EXPECT_NEAR(r.extents.z, c.extents.z, 1e-4);
}

// In the scaled case the centre is 10 + 2 * (1 + 0.5) = 13 and the half sizes 0.5 become 1 and
// 1.5. An eighth turn widens a unit square to 0.5 * cos 45 + 0.5 * sin 45 = 0.70711. Mirroring
// moves the centre to -1.5 but extents stay positive. In the last case the child offset 1 is
// scaled to 2, turned onto y and added to (5, 5), giving (5, 7), and the half sizes (1, 2) swap.
INSTANTIATE_TEST_SUITE_P(
    Parents, BoxBounds,
    ::testing::Values(
        BoundsCase{"Identity", {0, 0, 0}, {1, 1, 1}, 0, {1, 2, 0}, {0, 0, 0}, {2, 1, 1}, {1, 2, 0}, {1, 0.5f, 0.5f}},
        BoundsCase{"ScaledParentScalesCentreAndSize", {10, 0, 0}, {2, 3, 1}, 0, {1, 0, 0}, {0.5f, 0, 0}, {1, 1, 1},
                   {13, 0, 0}, {1, 1.5f, 0.5f}},
        BoundsCase{"RotatedParentQuarterTurn", {0, 0, 0}, {1, 1, 1}, 90, {1, 0, 0}, {0, 0, 0}, {2, 1, 1}, {0, 1, 0},
                   {0.5f, 1, 0.5f}},
        BoundsCase{"RotatedParentEighthTurn", {0, 0, 0}, {1, 1, 1}, 45, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0},
                   {0.70711f, 0.70711f, 0.5f}},
        BoundsCase{"MirroredParent", {0, 0, 0}, {-1, 1, 1}, 0, {1, 0, 0}, {0.5f, 0, 0}, {1, 2, 1}, {-1.5f, 0, 0},
                   {0.5f, 1, 0.5f}},
        BoundsCase{"ScaledAndRotatedParent", {5, 5, 0}, {2, 2, 1}, 90, {1, 0, 0}, {0, 0, 0}, {1, 2, 1}, {5, 7, 0},
                   {2, 1, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- camera and picking ----------------------------------------------------------------------

// A 2048 x 1024 screen and a camera 4 units high (half height): 128 pixels per world unit, so
// edge points are exact in single precision.
class EngineScreen : public ::testing::Test {
 protected:
  // Puts the camera at z = -10, in front of objects near z = 0, so a smaller z there means nearer.
  // Half height 4 makes 8 units over 1024 pixels, the 128 pixels per unit that screenOf relies on.
  void SetUp() override {
    engine.services().screenWidth = 2048;
    engine.services().screenHeight = 1024;
    GameObject& cam = engine.createObject("Main Camera");
    cam.setPosition({0, 0, -10});
    camera = &engine.addComponent<Camera>(cam);
    camera->orthographicSize = 4;
  }
  // World to screen for the camera as SetUp leaves it, with y growing upwards: (0, 0) is the
  // screen centre (1024, 512) and (3, 3) is (1408, 896). It does not follow a moved or zoomed
  // camera.
  static Vec2 screenOf(float x, float y) { return {1024 + x * 128, 512 + y * 128}; }
  // Makes an object that can be picked and can report its events. The position is set in world
  // space, even under a parent, and order decides between objects at the same depth.
  GameObject& touchable(const std::string& name, Vec3 at, Vec3 size, int order = 0, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.setPosition(at);
    engine.addComponent<BoxCollider>(o).size = size;
    engine.addComponent<SpriteRenderer>(o).sortingOrder = order;
    engine.addComponent<PiTouch>(o);
    return o;
  }
  // For objects made by touchable, since the pointer is followed without a check. With two PiTouch
  // components on an object, the tests rely on getting the one added first.
  static PiTouch& touch(GameObject& o) { return *o.getComponent<PiTouch>(); }
  // Turns a null pick into the word "nothing", so hits and misses are compared in the same way.
  std::string picked(Vec2 screen) {
    GameObject* o = engine.input().pick(screen);
    return o ? o->name() : "nothing";
  }
  Engine engine;
  // Points at a component that belongs to the engine; it is filled in by SetUp and not freed here.
  Camera* camera = nullptr;
};

// The top edge lies at camAt.y + 4 / zoom. For the moved camera that is 1 + 4 / 2 = 3.
struct CameraCase {
  const char* name;
  float zoom;
  Vec3 camAt;
  Vec3 world;
  float topEdgeWorldY;  // world y at the top of the screen
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraRoundTrip : public EngineScreen, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRoundTrip, ScreenAndWorldConvertBothWaysWithZoom) {
  const CameraCase& c = GetParam();
  camera->zoomFactor = c.zoom;
  camera->gameObject().setPosition(c.camAt);
  const Vec3 s = camera->worldToScreen(c.world);
  const Vec3 back = camera->screenToWorld({s.x, s.y, 0});
  // Only x and y are compared; the point goes back with z = 0 and its depth is not part of the
  // check.
  EXPECT_NEAR(back.x, c.world.x, 1e-4);
  EXPECT_NEAR(back.y, c.world.y, 1e-4);
  const Vec3 centre = camera->screenToWorld({1024, 512, 0});
  EXPECT_NEAR(centre.x, c.camAt.x, 1e-5);
  EXPECT_NEAR(centre.y, c.camAt.y, 1e-5);
  // Screen y = 1024 is the top of the screen, so pixel rows count upwards from the bottom.
  EXPECT_NEAR(camera->screenToWorld({1024, 1024, 0}).y, c.topEdgeWorldY, 1e-5);
  // Left edge from the half height: for the moved camera 5 - 2 * (3 - 1) = 1.
  EXPECT_NEAR(camera->screenToWorld({0, 0, 0}).x, c.camAt.x - 2 * (c.topEdgeWorldY - c.camAt.y), 1e-4)
      << "a 2:1 screen is twice as wide as high";
}

INSTANTIATE_TEST_SUITE_P(Zooms, CameraRoundTrip,
                         ::testing::Values(CameraCase{"NoZoom", 1, {0, 0, -10}, {3, -2, 0}, 4},
                                           CameraCase{"ZoomedIn", 2, {0, 0, -10}, {1.5f, -1.25f, 0}, 2},
                                           CameraCase{"ZoomedOut", 0.5f, {0, 0, -10}, {-7, 6, 0}, 8},
                                           CameraCase{"MovedCamera", 2, {5, 1, -10}, {6, 0.5f, 0}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
  const char* name;
  Vec3 scale, center;
  float x, y;  // world point
  bool hit;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class PickEdges : public EngineScreen, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PickEdges, OnTheEdgePicksJustOutsideDoesNot) {
  const EdgeCase& c = GetParam();
  GameObject& o = touchable("Target", {0, 0, 0}, {2, 2, 1});
  // Changed after the object was built, so picking has to use the current transform and collider
  // fields.
  o.setLocalScale(c.scale);
  o.getComponent<BoxCollider>()->center = c.center;
  EXPECT_EQ(picked(screenOf(c.x, c.y)), c.hit ? "Target" : "nothing");
}

// One pixel in world units. As a power of two it is exact in float, so 1 + kPixel is exactly one
// pixel past the edge and no rounding can blur hit and miss.
constexpr float kPixel = 1.0f / 128;

// The box is 2 wide, so its edge is at 1. Scale 2 moves it to 2, and a centre offset of 0.5 puts
// the left edge at 0.5 - 1 = -0.5. Each point on an edge must hit, and its neighbour one pixel
// further out must miss.
INSTANTIATE_TEST_SUITE_P(
    Points, PickEdges,
    ::testing::Values(EdgeCase{"Centre", {1, 1, 1}, {0, 0, 0}, 0, 0, true},
                      EdgeCase{"RightEdge", {1, 1, 1}, {0, 0, 0}, 1, 0, true},
                      EdgeCase{"PixelRightOfEdge", {1, 1, 1}, {0, 0, 0}, 1 + kPixel, 0, false},
                      EdgeCase{"TopEdge", {1, 1, 1}, {0, 0, 0}, 0, 1, true},
                      EdgeCase{"PixelAboveTopEdge", {1, 1, 1}, {0, 0, 0}, 0, 1 + kPixel, false},
                      EdgeCase{"BottomLeftCorner", {1, 1, 1}, {0, 0, 0}, -1, -1, true},
                      EdgeCase{"PixelLeftOfCorner", {1, 1, 1}, {0, 0, 0}, -1 - kPixel, -1, false},
                      EdgeCase{"ScaledRightEdge", {2, 1, 1}, {0, 0, 0}, 2, 0, true},
                      EdgeCase{"PixelRightOfScaledEdge", {2, 1, 1}, {0, 0, 0}, 2 + kPixel, 0, false},
                      EdgeCase{"OffsetCentreLeftEdge", {1, 1, 1}, {0.5f, 0, 0}, -0.5f, 0, true},
                      EdgeCase{"PixelLeftOfOffsetEdge", {1, 1, 1}, {0.5f, 0, 0}, -0.5f - kPixel, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The target stays at z = 0. With the camera at -10, a blocker at -1 is 9 units away against the
// target's 10 and so is nearer; one at 1 is behind it.
struct LayerCase {
  const char* name;
  float blockerZ;
  int blockerOrder, targetOrder;
  bool blockerFirst;  // created before the target
  const char* winner;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class PickLayers : public EngineScreen, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PickLayers, NearestToTheCameraWinsThenTheOneDrawnOnTop) {
  const LayerCase& c = GetParam();
  // Kept as a lambda so the same blocker can be made before or after the target: creation order
  // must not influence the winner.
  auto blocker = [&] { touchable("Blocker", {0, 0, c.blockerZ}, {10, 10, 0}, c.blockerOrder); };
  if (c.blockerFirst) blocker();
  touchable("Target", {0, 0, 0}, {2, 2, 0}, c.targetOrder);
  if (!c.blockerFirst) blocker();
  EXPECT_EQ(picked(screenOf(0, 0)), c.winner);
  // The target ends at 1 and the blocker at 5, so (3, 3) lies on the blocker alone. This proves it
  // can be picked even in the cases where it loses at the centre.
  EXPECT_EQ(picked(screenOf(3, 3)), "Blocker") << "only the blocker is there";
}

// Depth is compared first: order 9 behind loses to order 0 in front. Sorting order matters only at
// equal depth, where the higher one wins. Each pair differs just in which object was made first.
INSTANTIATE_TEST_SUITE_P(
    Layers, PickLayers,
    ::testing::Values(LayerCase{"BlockerInFrontMadeFirst", -1, 0, 5, true, "Blocker"},
                      LayerCase{"BlockerInFrontMadeLast", -1, 0, 5, false, "Blocker"},
                      LayerCase{"BehindLosesDespiteOrderMadeFirst", 1, 9, 0, true, "Target"},
                      LayerCase{"BehindLosesDespiteOrderMadeLast", 1, 9, 0, false, "Target"},
                      LayerCase{"SameDepthHigherOrderWinsMadeFirst", 0, 5, 1, true, "Blocker"},
                      LayerCase{"SameDepthHigherOrderWinsMadeLast", 0, 5, 1, false, "Blocker"},
                      LayerCase{"SameDepthLowerOrderLosesMadeFirst", 0, 1, 5, true, "Target"},
                      LayerCase{"SameDepthLowerOrderLosesMadeLast", 0, 1, 5, false, "Target"}),
    [](const auto& info) { return std::string(info.param.name); });

// hide is a plain function pointer, which works because the lambdas in the table capture nothing.
// picked is the name expected afterwards.
struct HiddenCase {
  const char* name;
  void (*hide)(GameObject& front, GameObject& holder);
  const char* picked;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class PickHidden : public EngineScreen, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(PickHidden, DisabledCollidersAndInactiveObjectsAreNotPicked) {
  const HiddenCase& c = GetParam();
  // Lies one unit behind Front and covers the same point, so a hidden Front must let the pick
  // through to it and not merely block it.
  touchable("Floor", {0, 0, 1}, {20, 20, 0});
  GameObject& holder = engine.createObject("Holder");
  GameObject& front = touchable("Front", {0, 0, 0}, {2, 2, 0}, 0, &holder);
  c.hide(front, holder);
  EXPECT_EQ(picked(screenOf(0, 0)), c.picked);
}

// The parent case switches off only the holder: Front is not touched itself, but inactivity passes
// down to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickHidden,
    ::testing::Values(HiddenCase{"Visible", [](GameObject&, GameObject&) {}, "Front"},
                      HiddenCase{"ColliderDisabled",
                                 [](GameObject& f, GameObject&) { f.getComponent<BoxCollider>()->setEnabled(false); },
                                 "Floor"},
                      HiddenCase{"ObjectInactive", [](GameObject& f, GameObject&) { f.setActive(false); }, "Floor"},
                      HiddenCase{"ParentInactive", [](GameObject&, GameObject& h) { h.setActive(false); }, "Floor"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineScreen, NoMainCameraPicksNothing) {
  touchable("Target", {0, 0, 0}, {2, 2, 0});
  // This is the only camera in the scene. Without an enabled one a screen point has no place in
  // the world, so the pick finds nothing although the target is in the middle.
  camera->setEnabled(false);
  EXPECT_EQ(picked(screenOf(0, 0)), "nothing");
}

// --- pointer delivery --------------------------------------------------------------------------

TEST_F(EngineScreen, DownThenDragEveryHeldStepThenUpToTheSameObjectWhereverReleased) {
  GameObject& tool = touchable("Tool", {0, 0, 0}, {2, 2, 0}, 5);
  GameObject& patient = touchable("Patient", {5, 0, 0}, {2, 2, 0});
  // Moves to frame 1, so the press is delivered in frame 2 and the three held steps are frames 3,
  // 4 and 5.
  engine.step();
  engine.input().pointerDown(screenOf(0, 0));
  engine.step();
  EXPECT_EQ(touch(tool).downs, 1);
  EXPECT_EQ(touch(tool).drags, 0) << "no drag on the down step";
  EXPECT_EQ(engine.input().pressedObject(), tool.ref());
  // The pointer goes to 1.5, 3 and 4.5. The last point is inside the patient, which spans 4 to 6,
  // yet the drags stay with the tool that took the press.
  for (int i = 0; i < 3; ++i) {
    engine.input().pointerMove(screenOf(1.5f * (i + 1), 0));  // onto the patient
    engine.step();
  }
  EXPECT_EQ(touch(tool).dragFrames, (std::vector<uint64_t>{3, 4, 5}));
  EXPECT_EQ(engine.input().screenPosition().x, screenOf(4.5f, 0).x);
  engine.input().pointerUp();
  engine.step();
  EXPECT_EQ(touch(tool).ups, 1);
  // Still 3 after the release step: a step delivers either a drag or the up, not both.
  EXPECT_EQ(touch(tool).drags, 3);
  EXPECT_EQ(touch(patient).downs + touch(patient).drags + touch(patient).ups, 0);
  engine.step();
  EXPECT_EQ(touch(tool).drags, 3) << "no drags after the release";
  EXPECT_FALSE(engine.input().pressedObject());
}

TEST_F(EngineScreen, DownAndUpQueuedTogetherAreDeliveredOnSuccessiveSteps) {
  GameObject& button = touchable("Button", {0, 0, 0}, {2, 2, 0});
  engine.input().pointerDown(screenOf(0, 0));
  // Queued before any step has run. If both took effect in one step, the press would be over
  // before game code could see it held, so the up waits for the next step, which then has no drag.
  engine.input().pointerUp();
  engine.step();
  EXPECT_EQ(touch(button).downs, 1);
  EXPECT_EQ(touch(button).ups, 0);
  engine.step();
  EXPECT_EQ(touch(button).ups, 1);
  EXPECT_EQ(touch(button).drags, 0);
}

// A window delivers a press and the motion after it within one frame: the press still goes to
// what was under the pointer when it went down.
TEST_F(EngineScreen, MoveRightAfterAQueuedDownDoesNotMoveThePress) {
  GameObject& button = touchable("Button", {0, 0, 0}, {2, 2, 0});
  engine.input().pointerDown(screenOf(0, 0));
  // The press keeps the position it was queued with. This move must neither overwrite that
  // position nor get lost: it takes effect one step later.
  engine.input().pointerMove(screenOf(3, 3));  // off the button before the step
  engine.step();
  EXPECT_EQ(touch(button).downs, 1);
  EXPECT_EQ(engine.input().pressedObject(), button.ref());
  engine.step();
  EXPECT_EQ(engine.input().screenPosition().x, screenOf(3, 3).x) << "the move is kept for after the press";
}

TEST_F(EngineScreen, DownOnEmptySpaceDeliversNothing) {
  GameObject& button = touchable("Button", {0, 0, 0}, {2, 2, 0});
  // A press that hits nothing leaves no pressed object, and the target is not chosen again while
  // the pointer is held, so passing over the button later has no effect.
  engine.input().pointerDown(screenOf(3, 3));
  engine.step();
  engine.input().pointerMove(screenOf(0, 0));  // dragged onto the button: still not its press
  engine.step();
  engine.input().pointerUp();
  engine.step();
  EXPECT_EQ(touch(button).downs + touch(button).drags + touch(button).ups, 0);
}

TEST_F(EngineScreen, OnlyEnabledComponentsOfThePickedObjectHearThePointer) {
  GameObject& tool = touchable("Tool", {0, 0, 0}, {2, 2, 0});
  // Added after the PiTouch that touchable made, so touch(tool) still returns the enabled one.
  auto& muted = engine.addComponent<PiTouch>(tool);
  muted.setEnabled(false);
  engine.input().pointerDown(screenOf(0, 0));
  engine.step();
  // The pointer is held but not moved; this step still gives one drag.
  engine.step();
  engine.input().pointerUp();
  engine.step();
  EXPECT_EQ(touch(tool).downs, 1);
  EXPECT_EQ(touch(tool).drags, 1);
  EXPECT_EQ(touch(tool).ups, 1);
  EXPECT_EQ(muted.downs + muted.drags + muted.ups, 0);
}

TEST_F(EngineScreen, PressedObjectDestroyedWhileHeldGetsNothingMore) {
  GameObject& tool = touchable("Tool", {0, 0, 0}, {2, 2, 0});
  engine.input().pointerDown(screenOf(0, 0));
  engine.step();
  // The press refers to an object that goes away while held. The later drag and up steps must cope
  // with that, and the test then asks only the input, because the counters went with the object.
  engine.destroy(tool);
  engine.step();
  engine.input().pointerUp();
  engine.step();
  EXPECT_FALSE(engine.input().pressedObject());
}

TEST_F(EngineScreen, BackKeyIsDownForOneStep) {
  // Only queued here: backPressed turns true in the next step and false again in the one after, so
  // game code sees one press for one step.
  engine.input().pressBack();
  EXPECT_FALSE(engine.input().backPressed());
  engine.step();
  EXPECT_TRUE(engine.input().backPressed());
  engine.step();
  EXPECT_FALSE(engine.input().backPressed());
}

}  // namespace
}  // namespace sw
