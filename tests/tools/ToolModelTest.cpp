// The shared drag-tool model: the overlap test's edges, the armed check, the depth-0 pointer
// point and the camera it goes through, the sound helper, and DragObject's strict rectangle.
#include "tools/ToolModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/ToolWorld.h"
#include "tools/DragObject.h"

namespace sw {
namespace {

class ToolModelTest : public testing::ToolWorld {
 protected:
  GameObject& box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}) { return boxed(name, at, nullptr, size); }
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

// Known boxes with their bounds worked out by hand: the centre offset and the half sizes go
// through the object's own scale and turn and its parent's, and a turned box is bounded by
// its turned corners. The overlap test sees the same edges.
TEST_F(ToolModelTest, WorldBoundsFollowScaleTurnsAndParents) {
  struct Case {
    const char* name;
    Vec3 parentAt, parentScale, parentTurn;  // turns as Euler angles in degrees
    Vec3 at, scale, turn;
    Vec3 center, size;  // the collider's, in local space
    Vec3 wantCenter, wantExtents;
  };
  const float c30 = 0.8660254f, s30 = 0.5f;
  const Case cases[] = {
      {"plain", {}, {1, 1, 1}, {}, {1, 2, 0}, {1, 1, 1}, {}, {}, {1, 1, 1}, {1, 2, 0}, {0.5f, 0.5f, 0.5f}},
      {"scaled and flat", {}, {1, 1, 1}, {}, {-3, 0.5f, 0}, {1.2f, 1.2f, 0}, {}, {}, {2, 0.5f, 1}, {-3, 0.5f, 0},
       {1.2f, 0.3f, 0}},
      {"quarter turn on z", {}, {1, 1, 1}, {}, {0.5f, 0, 0}, {1, 1, 1}, {0, 0, 90}, {}, {2, 1, 1}, {0.5f, 0, 0},
       {0.5f, 1, 0.5f}},
      {"30 degrees on z: the turned corners", {}, {1, 1, 1}, {}, {}, {1, 1, 1}, {0, 0, 30}, {}, {2, 1, 1}, {},
       {c30 + s30 * 0.5f, s30 + c30 * 0.5f, 0.5f}},
      {"offset centre turns with the box", {}, {1, 1, 1}, {}, {1, 1, 0}, {1, 1, 1}, {0, 0, 90}, {0.75f, -0.25f, 0},
       {1, 3, 1}, {1.25f, 1.75f, 0}, {1.5f, 0.5f, 0.5f}},
      {"mirrored: the centre offset flips", {}, {1, 1, 1}, {}, {2, 2, 1}, {-1, 1, 1}, {}, {0.5f, 0, 0}, {1, 1, 1},
       {1.5f, 2, 1}, {0.5f, 0.5f, 0.5f}},
      {"under a scaled parent", {2, -1, 0}, {2, 0.5f, 1}, {}, {1, 2, 0}, {1, 1, 1}, {}, {0.5f, 0, 0}, {1, 2, 1},
       {5, 0, 0}, {1, 0.5f, 0.5f}},
      {"under a turned, scaled parent", {2, -1, 0}, {2, 2, 2}, {0, 0, 90}, {1, 0, 0}, {1, 1, 1}, {}, {0.5f, 0, 0},
       {1, 0.5f, 1}, {2, 2, 0}, {0.5f, 1, 1}},
      {"parent and own turns add up", {}, {1, 1, 1}, {0, 0, 60}, {2, 0, 0}, {1, 1, 1}, {0, 0, 30}, {}, {2, 1, 1},
       {1, 2 * c30, 0}, {0.5f, 1, 0.5f}},
      {"quarter turn on x", {}, {1, 1, 1}, {}, {}, {1, 1, 1}, {90, 0, 0}, {}, {1, 2, 3}, {}, {0.5f, 1.5f, 1}},
      {"quarter turn on y", {}, {1, 1, 1}, {}, {}, {1, 1, 1}, {0, 90, 0}, {}, {1, 2, 3}, {}, {1.5f, 1, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = object("Parent", c.parentAt);
    parent.setLocalScale(c.parentScale);
    parent.setLocalRotation(Quat::fromEulerDeg(c.parentTurn));
    GameObject& o = object("Box", c.at, &parent);
    o.setLocalScale(c.scale);
    o.setLocalRotation(Quat::fromEulerDeg(c.turn));
    auto& b = add<BoxCollider>(o, [&](BoxCollider& bc) {
      bc.center = c.center;
      bc.size = c.size;
    });
    const Rect got = ToolModel::worldBounds(b);
    testing::expectNear(got.center, c.wantCenter, "centre");
    testing::expectNear(got.extents, c.wantExtents, "half sizes");

    // A small probe just inside each face overlaps; just outside it does not.
    const float probe = 0.01f, margin = 1e-3f;
    GameObject& p = box("Probe", {}, {2 * probe, 2 * probe, 2 * probe});
    for (int axis = 0; axis < 3; ++axis) {
      for (float side : {-1.0f, 1.0f}) {
        auto at = [&](float beyond) {
          Vec3 v = c.wantCenter;
          float* coord[] = {&v.x, &v.y, &v.z};
          const float* half[] = {&c.wantExtents.x, &c.wantExtents.y, &c.wantExtents.z};
          *coord[axis] += side * (*half[axis] + probe + beyond);
          return v;
        };
        SCOPED_TRACE(::testing::Message() << "axis " << axis << ", side " << side);
        p.setLocalPosition(at(-margin));
        EXPECT_TRUE(ToolModel::overlaps(o, p)) << "just inside";
        p.setLocalPosition(at(margin));
        EXPECT_FALSE(ToolModel::overlaps(o, p)) << "just outside";
      }
    }
    engine.destroy(p);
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
  press({3.25f, 0, 0});  // grabbed a quarter right of centre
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
    dragTo(m.pointer);
    SCOPED_TRACE(::testing::Message() << "pointer " << m.pointer.x << ", " << m.pointer.y);
    EXPECT_FLOAT_EQ(o.position().x, m.expected.x);
    EXPECT_FLOAT_EQ(o.position().y, m.expected.y);
  }
  release();
  EXPECT_FLOAT_EQ(o.position().x, -4.875f) << "no release handling";
  EXPECT_FLOAT_EQ(o.position().y, -2.875f);
}

}  // namespace
}  // namespace sw
