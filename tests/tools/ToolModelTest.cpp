// The shared drag-tool model: the overlap test's edges, the armed check, the depth-0 pointer
// point and the camera it goes through, the sound helper, and DragObject's strict rectangle.
#include "tools/ToolModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/HeadlessAudio.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "tools/DragObject.h"

namespace sw {
namespace {

class ToolModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().screenWidth = 2048;
    engine.services().screenHeight = 1024;
    engine.services().audio = &audio;
    camera = &engine.createObject("Main Camera");
    camera->setLocalPosition({0, 0, -10});
    add<Camera>(*camera, [](Camera& c) { c.orthographicSize = 4; });
  }
  template <class T>
  T& add(GameObject& o, const std::function<void(T&)>& setup = {}) {
    auto& c = static_cast<T&>(engine.addComponent(o, *Registry::instance().find(typeid(T)), false));
    if (setup) setup(c);
    engine.awakenComponent(c);
    return c;
  }
  GameObject& box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}) {
    GameObject& o = engine.createObject(name);
    o.setLocalPosition(at);
    add<BoxCollider>(o, [&](BoxCollider& b) { b.size = size; });
    return o;
  }
  // 128 pixels a unit, the screen's centre on the world's origin.
  static Vec2 screenOf(Vec3 w) { return {1024 + 128 * w.x, 512 + 128 * w.y}; }

  Engine engine;
  HeadlessAudio audio;
  GameObject* camera = nullptr;
};

TEST_F(ToolModelTest, OverlapTestCountsTouchingAndNeedsAllThreeAxes) {
  struct Case {
    const char* name;
    Vec3 b;  // centre of the second unit box; the first sits at the origin
    bool overlap;
  };
  const Case cases[] = {
      {"same place", {0, 0, 0}, true},
      {"touching on the right face", {1, 0, 0}, true},
      {"touching on the top face", {0, -1, 0}, true},
      {"touching at a corner", {1, 1, 1}, true},
      {"a pixel apart on x", {1 + 1.0f / 128, 0, 0}, false},
      {"a pixel apart on y", {0.5f, 1 + 1.0f / 128, 0}, false},
      {"overlapping on x and y, apart in depth", {0.25f, 0.25f, 1.5f}, false},
  };
  GameObject& a = box("A", {0, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& b = box("B", c.b);
    EXPECT_EQ(ToolModel::overlaps(a, b), c.overlap);
    EXPECT_EQ(ToolModel::overlaps(b, a), c.overlap);
    engine.destroy(b);
  }
}

TEST_F(ToolModelTest, OverlapUsesWorldBoundsThroughScaleAndParents) {
  GameObject& parent = engine.createObject("Holder");
  parent.setLocalPosition({2, 0, 0});
  parent.setLocalScale({2, 2, 1});
  GameObject& inner = engine.createObject("Spot", &parent);
  add<BoxCollider>(inner);  // world box from x 1 to 3
  GameObject& a = box("A", {0, 0, 0});
  a.setLocalScale({1.5f, 1, 1});  // world box from x -0.75 to 0.75
  EXPECT_FALSE(ToolModel::overlaps(a, inner));
  a.setLocalScale({2, 1, 1});  // reaches x 1
  EXPECT_TRUE(ToolModel::overlaps(a, inner));
  // Flat tools have depth scale 0; their boxes still meet a zone at the same depth.
  a.setLocalScale({2, 1, 0});
  EXPECT_TRUE(ToolModel::overlaps(a, inner));
}

// The tools' bounds come from one walk of the parent chain; they must be the same box the
// engine computes from the eight corners (picking and scripts use that one).
TEST_F(ToolModelTest, WorldBoundsMatchTheEnginesCornerBounds) {
  struct Case {
    const char* name;
    Vec3 parentAt, parentScale, parentTurn;
    Vec3 at, scale, turn;
    Vec3 center, size;
  };
  const Case cases[] = {
      {"plain", {}, {1, 1, 1}, {}, {1, 2, 0}, {1, 1, 1}, {}, {}, {1, 1, 1}},
      {"scaled and flat", {}, {1, 1, 1}, {}, {-3, 0.5f, 0}, {1.2f, 1.2f, 0}, {}, {}, {2, 0.5f, 1}},
      {"turned on z", {}, {1, 1, 1}, {}, {0.5f, 0, 0}, {1, 1, 1}, {0, 0, 30}, {}, {2, 1, 1}},
      {"offset centre, turned", {}, {1, 1, 1}, {}, {0, 0, 0}, {1, 1, 1}, {0, 0, 135}, {0.75f, -0.25f, 0}, {1, 3, 1}},
      {"mirrored", {}, {1, 1, 1}, {}, {2, 2, 1}, {-1, 1, 1}, {0, 0, 10}, {0.5f, 0, 0}, {1, 1, 1}},
      {"under a turned, scaled parent", {2, -1, 0}, {2, 0.5f, 1}, {0, 0, 45}, {1, 1, 0}, {1.5f, 1, 1}, {0, 0, -20},
       {0.1f, 0.2f, 0}, {1, 2, 1}},
      {"turned on every axis", {}, {1, 1, 1}, {10, 20, 0}, {0, 1, 2}, {1, 2, 3}, {30, 40, 50}, {0.5f, 0.5f, 0.5f},
       {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = engine.createObject("Parent");
    parent.setLocalPosition(c.parentAt);
    parent.setLocalScale(c.parentScale);
    parent.setLocalRotation(Quat::fromEulerDeg(c.parentTurn));
    GameObject& o = engine.createObject("Box", &parent);
    o.setLocalPosition(c.at);
    o.setLocalScale(c.scale);
    o.setLocalRotation(Quat::fromEulerDeg(c.turn));
    auto& b = add<BoxCollider>(o, [&](BoxCollider& bc) {
      bc.center = c.center;
      bc.size = c.size;
    });
    const Rect want = b.worldBounds(), got = ToolModel::worldBounds(b);
    EXPECT_NEAR(got.center.x, want.center.x, 1e-5f);
    EXPECT_NEAR(got.center.y, want.center.y, 1e-5f);
    EXPECT_NEAR(got.center.z, want.center.z, 1e-5f);
    EXPECT_NEAR(got.extents.x, want.extents.x, 1e-5f);
    EXPECT_NEAR(got.extents.y, want.extents.y, 1e-5f);
    EXPECT_NEAR(got.extents.z, want.extents.z, 1e-5f);
    engine.destroy(parent);
  }
}

TEST_F(ToolModelTest, OverlapWithoutABoxIsAMissingPart) {
  GameObject& a = box("A", {0, 0, 0});
  GameObject& bare = engine.createObject("Bare");
  EXPECT_THROW(ToolModel::overlaps(a, bare), MissingReference);
}

TEST_F(ToolModelTest, ArmedZones) {
  GameObject& zone = box("Zone", {0, 0, 0});
  EXPECT_TRUE(ToolModel::armed(zone.ref()));
  EXPECT_FALSE(ToolModel::armed(ObjectRef{}));
  zone.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(ToolModel::armed(zone.ref()));
  zone.getComponent<BoxCollider>()->setEnabled(true);
  zone.setActive(false);
  EXPECT_FALSE(ToolModel::armed(zone.ref()));
  zone.setActive(true);
  const ObjectRef gone = zone.ref();
  engine.destroy(zone);
  EXPECT_FALSE(ToolModel::armed(gone));
  EXPECT_FALSE(ToolModel::hits(box("Tool", {0, 0, 0}), gone));
}

TEST_F(ToolModelTest, PointerWorldPointUsesDepthZeroThroughTheMainCamera) {
  ToolModel model;
  engine.input().pointerMove(screenOf({1.5f, -2, 0}));
  const Vec3 p = model.pointerWorldPoint(engine);
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.y, -2);
  EXPECT_FLOAT_EQ(p.z, -10) << "depth 0 in front of the camera, not the tool's depth";
  // The camera moves: the same screen point is another world point.
  camera->setLocalPosition({1, 1, -10});
  EXPECT_FLOAT_EQ(model.pointerWorldPoint(engine).x, 2.5f);
  // The camera is replaced: the next point goes through the new one.
  engine.destroy(*camera);
  GameObject& other = engine.createObject("Other Camera");
  other.setLocalPosition({-4, 0, -5});
  add<Camera>(other, [](Camera& c) { c.orthographicSize = 4; });
  EXPECT_FLOAT_EQ(model.pointerWorldPoint(engine).x, -2.5f);
  engine.destroy(other);
  EXPECT_THROW(model.pointerWorldPoint(engine), MissingReference);
}

TEST_F(ToolModelTest, GrabOffsetAndFollowKeepTheGrabbedPointAndTheDepth) {
  ToolModel model;
  GameObject& tool = box("Tool", {-1, 1, 2});
  engine.input().pointerMove(screenOf({-0.75f, 0.5f, 0}));
  Vec3 screenPoint, offset;
  model.pickUp(tool, screenPoint, offset);
  EXPECT_FLOAT_EQ(screenPoint.x, 1024 - 128);
  EXPECT_FLOAT_EQ(screenPoint.y, 512 + 128);
  EXPECT_FLOAT_EQ(offset.x, -0.25f);
  EXPECT_FLOAT_EQ(offset.y, 0.5f);
  EXPECT_FLOAT_EQ(offset.z, 12);
  engine.input().pointerMove(screenOf({3, -1, 0}));
  model.follow(tool, offset);
  EXPECT_FLOAT_EQ(tool.position().x, 2.75f);
  EXPECT_FLOAT_EQ(tool.position().y, -0.5f);
  EXPECT_FLOAT_EQ(tool.position().z, 2);
}

TEST_F(ToolModelTest, SoundAddsAQuietSourceOnceAndPlaysTheClip) {
  GameObject& tool = box("Tool", {0, 0, 0});
  ToolModel::playSound(tool, AudioClip{"pick"});
  ToolModel::playSound(tool, AudioClip{"pick"});
  int sources = 0;
  for (Component* c : tool.components()) sources += dynamic_cast<AudioSource*>(c) != nullptr;
  EXPECT_EQ(sources, 1);
  EXPECT_FALSE(tool.getComponent<AudioSource>()->playOnAwake);
  ASSERT_EQ(audio.played().size(), 2u);
  EXPECT_EQ(audio.played()[1].clip, "pick");
  ToolModel::setSound(tool, false);
  EXPECT_FALSE(tool.getComponent<AudioSource>()->enabled());
}

class DragObjectTest : public ToolModelTest {};

TEST_F(DragObjectTest, MovesOnlyWhileTheFollowPointIsStrictlyInsideTheRectangle) {
  GameObject& o = box("Ball", {3, 0, 0});
  auto& d = add<DragObject>(o);
  engine.input().pointerDown(screenOf({3.25f, 0, 0}));  // grabbed a quarter right of centre
  engine.step();
  EXPECT_FLOAT_EQ(d.offset.x, -0.25f);
  struct Move {
    Vec3 pointer;
    Vec3 expected;
  };
  const Move path[] = {
      {{4.25f, 0, 0}, {4, 0, 0}},             // inside
      {{5.25f, 0, 0}, {4, 0, 0}},             // follow x 5: the edge itself is outside
      {{7, 1, 0}, {4, 0, 0}},                 // far out: not clamped to the edge
      {{4.75f, 1, 0}, {4.5f, 1, 0}},          // back inside: moves again
      {{0.25f, 5, 0}, {4.5f, 1, 0}},          // y 5 is outside
      {{0.25f, 4.875f, 0}, {0, 4.875f, 0}},   // just under it
      {{-4.625f, -3, 0}, {0, 4.875f, 0}},     // y -3 is outside
      {{-4.625f, -2.875f, 0}, {-4.875f, -2.875f, 0}},
      {{-4.75f, 0, 0}, {-4.875f, -2.875f, 0}},  // follow x -5: outside
  };
  for (const auto& m : path) {
    engine.input().pointerMove(screenOf(m.pointer));
    engine.step();
    SCOPED_TRACE(testing::Message() << "pointer " << m.pointer.x << ", " << m.pointer.y);
    EXPECT_FLOAT_EQ(o.position().x, m.expected.x);
    EXPECT_FLOAT_EQ(o.position().y, m.expected.y);
  }
  engine.input().pointerUp();
  engine.step();
  EXPECT_FLOAT_EQ(o.position().x, -4.875f) << "no release handling";
  EXPECT_FLOAT_EQ(o.position().y, -2.875f);
}

}  // namespace
}  // namespace sw
