// The engine's lookups that avoid walking the scene (picking from the colliders' list, the
// main camera from the cameras' list) against the walk they replace, on scenes shuffled so
// that creation order and walk order differ; destroyed roots swept out of the root list; and
// a step's due delayed calls as one batch.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"

namespace sw {
namespace {

// The pick as a walk over every object, the rule the list-based pick must keep.
GameObject* pickByWalk(Engine& engine, Vec2 screen) {
  // The main camera is the first in walk order that is marked main, enabled and on an active
  // object. Returning false ends the walk there, so a later match can't replace it.
  Camera* cam = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (Component* c : o.components())
      if (auto* k = dynamic_cast<Camera*>(c); k && k->isMain && k->enabled()) {
        cam = k;
        return false;
      }
    return true;
  });
  if (!cam) return nullptr;
  // Only x and y of this point matter below, since the boxes are tested with containsXY; depth
  // comes from the boxes.
  const Vec3 world = cam->screenToWorld({screen.x, screen.y, 0});
  const float camZ = cam->gameObject().position().z;
  GameObject* best = nullptr;
  float bestDepth = 0;
  int bestOrder = 0;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (Component* c : o.components()) {
      auto* box = dynamic_cast<BoxCollider*>(c);
      // A disabled or missed box moves on to the object's next component, so an object whose first
      // box is off can still be hit through its second.
      if (!box || !box->enabled() || !box->containsXY(world)) continue;
      // Depth is taken from the box's centre in the world, not from the object's position, and is
      // measured from the camera.
      const float depth = box->worldBounds().center.z - camZ;
      const auto* sprite = o.getComponent<SpriteRenderer>();
      const int order = sprite ? sprite->sortingOrder : 0;
      const bool sameDepth = best && std::fabs(depth - bestDepth) < 1e-4f;
      // The nearer box wins; depths closer than 1e-4 count as equal and the higher sorting order
      // wins. With >= an equal order goes to the object walked later: two boxes at depth 10 with
      // order 0 give the second, while order 1 followed by order 0 keeps the first.
      if (!best || (!sameDepth && depth < bestDepth) || (sameDepth && order >= bestOrder)) {
        best = &o;
        bestDepth = depth;
        bestOrder = order;
      }
      // The first box hit, in component order, settles the object's depth, even if another of its
      // boxes would be nearer.
      break;
    }
    return true;
  });
  return best;
}

std::string nameOf(const GameObject* o) { return o ? o->name() : "nothing"; }

// A scene of `n` objects with boxes piled on a small area (so most points hit several), some
// turned, scaled, disabled or inactive, two boxes on some objects, equal depths and orders
// for ties, then shuffled: objects moved under others and back to the root.
void buildPile(Engine& engine, int n, uint32_t seed) {
  std::mt19937 rng(seed);
  // Gives 0 to k - 1, so k must be above zero. Plain remainders of mt19937 replay the same for a
  // seed with every standard library, which the standard distributions don't promise.
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<uint32_t>(k)); };
  engine.services().screenWidth = 800;
  engine.services().screenHeight = 600;
  // Made first and never moved here, so it is the first root. With n = 0 both loops are skipped
  // and the scene holds just this camera.
  GameObject& camObj = engine.createObject("Camera");
  camObj.setPosition({0, 0, -10});
  engine.addComponent<Camera>(camObj).orthographicSize = 3.75f;  // a 4:3 screen shows 5 units up
  std::vector<GameObject*> made;
  for (int i = 0; i < n; ++i) {
    // The empty check comes first so that pick is not called with 0. After the first object, about
    // one in three becomes a root and the rest go under an earlier one.
    GameObject* parent = made.empty() || pick(3) == 0 ? nullptr : made[pick(static_cast<int>(made.size()))];
    GameObject& o = engine.createObject("O" + std::to_string(i), parent);
    o.setLocalPosition({float(pick(5)) - 2, float(pick(5)) - 2, float(pick(3))});
    if (pick(4) == 0) o.setLocalRotation(Quat::fromEulerDeg({0, 0, float(pick(90))}));
    if (pick(5) == 0) o.setLocalScale({1.5f, 0.5f, 1});
    // Half of the objects get no sprite. They count as order 0 and so tie with sprites whose order
    // is 0.
    if (pick(2) == 0) engine.addComponent<SpriteRenderer>(o).sortingOrder = pick(3);
    auto& box = engine.addComponent<BoxCollider>(o);
    box.size = {float(1 + pick(3)), float(1 + pick(3)), 1};
    // Switches off only this box; the second one added below stays enabled.
    if (pick(6) == 0) box.setEnabled(false);
    if (pick(5) == 0) engine.addComponent<BoxCollider>(o).center = {1, 0, 0};
    if (pick(12) == 0) o.setActive(false);
    made.push_back(&o);
  }
  for (int k = 0; k < n / 3; ++k) {
    GameObject* o = made[pick(n)];
    GameObject* to = made[pick(n)];
    bool cycle = false;  // never under its own descendant
    // The climb starts at the new parent itself, so drawing the same object twice counts as a
    // cycle too and sends it to the root.
    for (GameObject* p = to; p; p = p->parent().get()) cycle |= p == o;
    o->setParent(cycle || pick(3) == 0 ? nullptr : to);
  }
}

class PickAgainstTheWalk : public ::testing::TestWithParam<int> {};

TEST_P(PickAgainstTheWalk, TheCollidersListPicksWhatTheWalkPicks) {
  const int n = GetParam();
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Engine engine;
    buildPile(engine, n, seed);
    int hits = 0;
    // The grid covers the whole screen with its edges: 21 columns by 16 rows, 336 points for each
    // seed.
    for (int x = 0; x <= 800; x += 40)
      for (int y = 0; y <= 600; y += 40) {
        const Vec2 at{float(x), float(y)};
        GameObject* expected = pickByWalk(engine, at);
        hits += expected != nullptr;
        // Names are unique in the pile, so comparing them is as strict as comparing pointers, and
        // a failure shows which objects were picked.
        ASSERT_EQ(nameOf(engine.input().pick(at)), nameOf(expected)) << "seed " << seed << " at " << x << "," << y;
      }
    EXPECT_GT(hits, 10) << "the pile is under the pointer often enough to test ties";
  }
}

// Few objects take the pairwise order, many the one-walk ranking.
INSTANTIATE_TEST_SUITE_P(Sizes, PickAgainstTheWalk, ::testing::Values(6, 40, 200));

TEST(PickAgainstTheWalk, ADestroyedColliderIsNotPickedInTheStepItDies) {
  Engine engine;
  buildPile(engine, 0, 1);
  GameObject& top = engine.createObject("Top");
  top.setPosition({0, 0, 0});
  engine.addComponent<BoxCollider>(top);
  GameObject& under = engine.createObject("Under");
  // The camera stands at z -10, so Top has depth 10 and Under depth 11. Both lie at the screen's
  // centre, (400, 300), and only depth decides.
  under.setPosition({0, 0, 1});
  engine.addComponent<BoxCollider>(under);
  EXPECT_EQ(nameOf(engine.input().pick({400, 300})), "Top");
  // Only the collider goes; Top itself stays alive but can no longer be hit.
  engine.destroy(*top.getComponent<BoxCollider>());
  EXPECT_EQ(nameOf(engine.input().pick({400, 300})), "Under");
  engine.destroy(under);
  EXPECT_EQ(nameOf(engine.input().pick({400, 300})), "nothing");
  // The pick must give the same answer once the step has passed over the destroyed objects.
  engine.step();
  EXPECT_EQ(nameOf(engine.input().pick({400, 300})), "nothing");
}

TEST(MainCamera, TheFirstMainCameraInWalkOrderNotInCreationOrder) {
  Engine engine;
  GameObject& first = engine.createObject("First");
  GameObject& second = engine.createObject("Second");
  GameObject& late = engine.createObject("LateCamera", &first);  // made last, walked second
  auto& secondCam = engine.addComponent<Camera>(second);
  auto& lateCam = engine.addComponent<Camera>(late);
  EXPECT_EQ(Camera::main(engine), &lateCam);
  // Moving to the root appends to the root list, so the walk becomes First, Second, LateCamera.
  late.setParent(nullptr);  // now after Second in the walk
  EXPECT_EQ(Camera::main(engine), &secondCam);
  secondCam.isMain = false;
  EXPECT_EQ(Camera::main(engine), &lateCam);
  lateCam.setEnabled(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  secondCam.isMain = true;
  // The camera is still main and enabled, but an inactive object rules it out.
  second.setActive(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  second.setActive(true);
  engine.destroy(second);
  EXPECT_EQ(Camera::main(engine), nullptr) << "a camera destroyed in this step is gone at once";
  lateCam.setEnabled(true);
  EXPECT_EQ(Camera::main(engine), &lateCam);
}

TEST(MainCamera, AgreesWithTheWalkOnShuffledScenes) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    Engine engine;
    buildPile(engine, 60, seed);
    std::mt19937 rng(seed);
    // More cameras, under random objects, some not main.
    std::vector<SlotId> roots = engine.roots();
    for (int k = 0; k < 5; ++k) {
      GameObject& host = *engine.object(roots[rng() % roots.size()]);
      // A host with children gets the camera under its first child, which places cameras at
      // different depths of the tree.
      GameObject& o = engine.createObject("Cam" + std::to_string(k), host.childCount() ? &host.child(0) : &host);
      engine.addComponent<Camera>(o).isMain = rng() % 3 != 0;
    }
    // The two roots always differ: the pile's objects are never put under the scene's camera, so
    // at least one of them is a root after it.
    engine.object(roots[0])->setParent(engine.object(roots.back()));  // the scene's camera moves down the walk
    Camera* expected = nullptr;
    engine.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return true;
      for (Component* c : o.components())
        if (auto* k = dynamic_cast<Camera*>(c); k && k->isMain && k->enabled()) {
          expected = k;
          return false;
        }
      return true;
    });
    // Compares pointers, so a scene left with no usable main camera must give null from both.
    EXPECT_EQ(Camera::main(engine), expected) << "seed " << seed;
  }
}

// --- the root list --------------------------------------------------------------------------

std::vector<std::string> rootNames(Engine& engine) {
  std::vector<std::string> names;
  // Each id is dereferenced unchecked, so this counts on roots() listing only live objects.
  for (SlotId id : engine.roots()) names.push_back(engine.object(id)->name());
  return names;
}

TEST(RootList, DestroyedRootsLeaveTheListInOrderBeforeAndAfterTheStep) {
  Engine engine;
  std::vector<GameObject*> roots;
  for (int i = 0; i < 6; ++i) roots.push_back(&engine.createObject("R" + std::to_string(i)));
  // Goes down with R3 below, so it must be neither found by name nor counted in the final walk.
  engine.createObject("Child", roots[3]);
  engine.destroy(*roots[1]);
  engine.destroy(*roots[3]);
  engine.destroy(*roots[4]);
  EXPECT_EQ(engine.find("R3"), nullptr);
  EXPECT_EQ(engine.find("Child"), nullptr);
  EXPECT_EQ(engine.find("R5"), roots[5]);
  EXPECT_EQ(rootNames(engine), (std::vector<std::string>{"R0", "R2", "R5"}));
  engine.destroy(*roots[0]);
  engine.step();
  GameObject& fresh = engine.createObject("New");  // may take a freed slot
  // New comes last even if it reuses the slot of an earlier root: order follows insertion, not
  // slot ids.
  EXPECT_EQ(rootNames(engine), (std::vector<std::string>{"R2", "R5", "New"}));
  EXPECT_EQ(engine.findByPath("New"), &fresh);
  int visited = 0;
  engine.forEachObject([&](GameObject&) { return ++visited, true; });
  EXPECT_EQ(visited, 3);
}

TEST(RootList, ARootDestroyedDuringAWalkDoesNotHideTheNextOne) {
  Engine engine;
  for (int i = 0; i < 4; ++i) engine.createObject("R" + std::to_string(i));
  std::vector<std::string> seen;
  engine.forEachObject([&](GameObject& o) {
    seen.push_back(o.name());
    // Were R1 taken out of the list on the spot, R2 would move into its place and a walk by index
    // would go straight on to R3.
    if (o.name() == "R1") engine.destroy(o);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"R0", "R1", "R2", "R3"}));
}

// --- a step's due calls -----------------------------------------------------------------------

class SpBell : public Component {
 public:
  // One log shared by all bells and kept between tests, so each test clears it before it starts.
  static std::vector<std::string>& log() {
    static std::vector<std::string> lines;
    return lines;
  }
  SpBell* other = nullptr;
  void Ring() {
    // The running call is no longer counted as pending: with five calls waiting, the first to run
    // logs 4.
    log().push_back(gameObject().name() + ":Ring pending=" + std::to_string(engine().pendingInvokeCount()) +
                    (other && other->isInvoking("Ring") ? " other-waits" : ""));
  }
  void Silence() {
    log().push_back(gameObject().name() + ":Silence");
    if (other) other->cancelInvoke("Ring");
  }
  void Again() {
    log().push_back(gameObject().name() + ":Again");
    invoke("Ring", 0);  // made while the step's calls run: the next step's
  }
  // invoke, isInvoking and cancelInvoke refer to the methods by these names.
  static void bind(Binder<SpBell>& b) {
    b.method("Ring", &SpBell::Ring);
    b.method("Silence", &SpBell::Silence);
    b.method("Again", &SpBell::Again);
  }
};
SW_REGISTER_COMPONENT(SpBell);

TEST(DueCalls, OneStepsCallsRunInOrderSeeEachOtherAndCanCancelTheRest) {
  SpBell::log().clear();
  Engine engine;
  auto& a = engine.addComponent<SpBell>(engine.createObject("A"));
  auto& b = engine.addComponent<SpBell>(engine.createObject("B"));
  auto& c = engine.addComponent<SpBell>(engine.createObject("C"));
  a.other = &b;
  b.other = &c;
  c.other = &a;
  // Due times out of call order; all fall due in the first step.
  c.invoke("Ring", 0.01f);
  a.invoke("Ring", 0.0f);
  b.invoke("Silence", 0.005f);  // cancels C's Ring before it runs
  a.invoke("Again", 0.012f);
  b.invoke("Ring", 2);  // not due
  EXPECT_EQ(engine.pendingInvokeCount(), 5);
  engine.step();
  // Calls run by due time: A's Ring at 0, B's Silence at 0.005, A's Again at 0.012. A's Ring sees
  // B waiting because of B's Ring due at 2 seconds; C's Ring, due at 0.01, was cancelled by B.
  EXPECT_EQ(SpBell::log(), (std::vector<std::string>{"A:Ring pending=4 other-waits", "B:Silence", "A:Again"}));
  EXPECT_TRUE(a.isInvoking("Ring"));
  EXPECT_FALSE(c.isInvoking("Ring"));
  // B's Ring at 2 seconds and the Ring that Again has just asked for.
  EXPECT_EQ(engine.pendingInvokeCount(), 2);
  engine.step();
  EXPECT_EQ(SpBell::log().back(), "A:Ring pending=1 other-waits");
  EXPECT_EQ(engine.pendingInvokeCount(), 1);
}

TEST(DueCalls, ManyCallsFallingDueTogetherAllRunOnceInCallOrderAndCancelLeavesNone) {
  SpBell::log().clear();
  Engine engine;
  std::vector<SpBell*> bells;
  for (int i = 0; i < 300; ++i) {
    bells.push_back(&engine.addComponent<SpBell>(engine.createObject("B" + std::to_string(i))));
    bells.back()->invoke("Ring", 0.1f);
    bells.back()->invoke("Silence", 5.0f);
  }
  for (size_t i = 0; i < bells.size(); i += 2) bells[i]->cancelInvoke("Silence");
  // Without a name, cancelInvoke drops both calls of the bell. From 600 calls, 150 Silences of
  // even bells and both calls of 75 bells go, which leaves 300.
  for (size_t i = 1; i < bells.size(); i += 4) bells[i]->cancelInvoke();
  EXPECT_EQ(engine.pendingInvokeCount(), 300) << "225 rings and the Silence of every bell 3 mod 4";
  // Six steps are enough for the calls at 0.1 second and far too few for those at 5.
  for (int s = 0; s < 6; ++s) engine.step();
  // In call order; each sees the ones after it still pending.
  std::vector<std::string> expected;
  int left = 225;
  // The 75 Silences stay pending throughout, so B0 logs 75 + 224 = 299, B2 logs 298 and the last,
  // B299, logs 75. These bells have no other, so no suffix follows.
  for (size_t i = 0; i < bells.size(); ++i)
    if (i % 4 != 1) expected.push_back("B" + std::to_string(i) + ":Ring pending=" + std::to_string(75 + --left));
  EXPECT_EQ(SpBell::log(), expected);
  EXPECT_EQ(engine.pendingInvokeCount(), 75);
  // Also called on bells with nothing left to cancel, which must not upset the count.
  for (SpBell* b : bells) b->cancelInvoke();
  EXPECT_EQ(engine.pendingInvokeCount(), 0);
  for (SpBell* b : bells) EXPECT_FALSE(b->isInvoking("Silence"));
}

}  // namespace
}  // namespace sw
