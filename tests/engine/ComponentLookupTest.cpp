// Looking components up by class: a class is found by itself and by every base it has, the
// first matching component on the object wins, a class registered late is found like the
// others, and lookups made while components come and go see the list as it is now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace sw {
namespace {

// Two classes with one (unregistered) base, and a class two steps down from it.
class LkShape : public Component {
 public:
  virtual int corners() const = 0;
};
class LkSquare : public LkShape {
 public:
  int corners() const override { return 4; }
  static void bind(Binder<LkSquare>&) {}
};
SW_REGISTER_COMPONENT(LkSquare);
class LkCircle : public LkShape {
 public:
  int corners() const override { return 0; }
  static void bind(Binder<LkCircle>&) {}
};
SW_REGISTER_COMPONENT(LkCircle);
class LkRing : public LkCircle {
 public:
  static void bind(Binder<LkRing>&) {}
};
SW_REGISTER_COMPONENT(LkRing);

// Component as the second base: the component's address is not the object's.
struct LkTappable {
  virtual ~LkTappable() = default;
  int taps = 7;
};
class LkPad : public LkTappable, public Component {
 public:
  static void bind(Binder<LkPad>&) {}
};
SW_REGISTER_COMPONENT(LkPad);

// Registered from inside a test, after the other classes have been looked up.
class LkLateSquare : public LkSquare {
 public:
  static void bind(Binder<LkLateSquare>&) {}
};

class ComponentLookupTest : public testing::EngineWorld {};

TEST_F(ComponentLookupTest, ClassesAreFoundByThemselvesAndByEveryBase) {
  GameObject& a = object("A");
  auto& square = add<LkSquare>(a);
  auto& ring = add<LkRing>(a);
  auto& pad = add<LkPad>(a);
  GameObject& b = object("B");
  auto& ringB = add<LkRing>(b);
  GameObject& empty = object("Empty");

  struct Case {
    const char* what;
    Component* (*lookup)(GameObject&);
    GameObject* on;
    Component* expected;
  };
  const Case cases[] = {
      {"base: the first of both", [](GameObject& o) -> Component* { return o.getComponent<LkShape>(); }, &a, &square},
      {"exact class", [](GameObject& o) -> Component* { return o.getComponent<LkSquare>(); }, &a, &square},
      {"middle of a chain", [](GameObject& o) -> Component* { return o.getComponent<LkCircle>(); }, &a, &ring},
      {"end of a chain", [](GameObject& o) -> Component* { return o.getComponent<LkRing>(); }, &a, &ring},
      {"Component itself", [](GameObject& o) { return o.getComponent<Component>(); }, &a, &square},
      {"second base", [](GameObject& o) -> Component* { return o.getComponent<LkPad>(); }, &a, &pad},
      {"absent class", [](GameObject& o) -> Component* { return o.getComponent<BoxCollider>(); }, &a, nullptr},
      // The same classes on another object: answers belong to the class, not to an object.
      {"base on another object", [](GameObject& o) -> Component* { return o.getComponent<LkShape>(); }, &b, &ringB},
      {"sibling class absent", [](GameObject& o) -> Component* { return o.getComponent<LkSquare>(); }, &b, nullptr},
      {"nothing on the object", [](GameObject& o) -> Component* { return o.getComponent<LkShape>(); }, &empty,
       nullptr},
  };
  for (int round = 0; round < 2; ++round)  // the second round answers from what the first learnt
    for (const Case& c : cases) EXPECT_EQ(c.lookup(*c.on), c.expected) << c.what << ", round " << round;

  EXPECT_EQ(a.getComponent<LkShape>()->corners(), 4) << "a usable object of the base";
  EXPECT_EQ(a.getComponent<LkCircle>()->corners(), 0);
  LkPad* found = a.getComponent<LkPad>();
  ASSERT_EQ(found, &pad);
  EXPECT_EQ(found->taps, 7) << "the object as a whole, through its component";
  EXPECT_EQ(a.getComponent<LkTappable>(), static_cast<LkTappable*>(&pad)) << "an interface beside Component";
  EXPECT_EQ(b.getComponent<LkTappable>(), nullptr);

  EXPECT_EQ(engine.findObjectOfType<LkCircle>(), &ring);
  GameObject& child = object("Child", {}, &empty);
  auto& childSquare = add<LkSquare>(child);
  EXPECT_EQ(empty.getComponentInChildren<LkShape>(), &childSquare);
}

TEST_F(ComponentLookupTest, AClassRegisteredLateIsFoundByItsBases) {
  GameObject& o = object("O");
  auto& ring = add<LkRing>(o);
  ASSERT_EQ(o.getComponent<LkSquare>(), nullptr);
  ASSERT_EQ(o.getComponent<LkShape>(), &ring);

  if (!Registry::instance().find("LkLateSquare")) Registry::instance().add<LkLateSquare>("LkLateSquare");
  const ClassInfo* late = Registry::instance().find("LkLateSquare");
  ASSERT_NE(late, nullptr);
  engine.destroy(ring);
  Component& lateSquare = engine.addComponent(o, *late);
  EXPECT_EQ(o.getComponent<LkShape>(), &lateSquare);
  EXPECT_EQ(o.getComponent<LkSquare>(), &lateSquare);
  EXPECT_EQ(o.getComponent<LkLateSquare>(), &lateSquare);
  EXPECT_EQ(o.getComponent<LkCircle>(), nullptr);
  EXPECT_EQ(o.getComponent<LkRing>(), nullptr);
}

// During its first update: destroys the object's first shape, adds a square, and looks up
// after each change; a later component in the same step looks up too.
class LkSwapper : public Component {
 public:
  std::vector<std::string> seen;
  void update() override {
    if (done_) return;
    done_ = true;
    note();
    engine().destroy(*getComponent<LkShape>());
    note();
    engine().addComponent<LkSquare>(gameObject());
    note();
  }
  void note() {
    LkShape* s = getComponent<LkShape>();
    seen.push_back(!s ? "none" : s->corners() == 4 ? "square" : "circle");
  }
  static void bind(Binder<LkSwapper>&) {}

 private:
  bool done_ = false;
};
SW_REGISTER_COMPONENT(LkSwapper);

class LkWatcher : public Component {
 public:
  LkSwapper* swapper = nullptr;
  void update() override {
    if (swapper && swapper->seen.size() == 3) swapper->note();
  }
  static void bind(Binder<LkWatcher>&) {}
};
SW_REGISTER_COMPONENT(LkWatcher);

TEST_F(ComponentLookupTest, LookupsDuringAStepSeeComponentsAddedAndRemoved) {
  GameObject& o = object("O");
  add<LkRing>(o);
  auto& swapper = add<LkSwapper>(o);
  auto& watcher = add<LkWatcher>(object("W"));
  watcher.swapper = &swapper;
  engine.step();
  EXPECT_EQ(swapper.seen, (std::vector<std::string>{"circle", "none", "square", "square"}));
  EXPECT_EQ(o.getComponent<LkRing>(), nullptr);
  EXPECT_EQ(o.getComponent<LkCircle>(), nullptr);
  EXPECT_NE(o.getComponent<LkSquare>(), nullptr);
}

}  // namespace
}  // namespace sw
