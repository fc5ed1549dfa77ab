// Several engines in one process: a handle reaches only the engine that made it and reads as
// missing once that engine is gone, also when a new engine takes its place in the table; each
// engine keeps its own singleton slots and its own state objects.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineTable.h"

namespace sw {
namespace {

// Keeps the first one of its class in its engine, as the game's persistent objects do.
class HtKeeper : public Component {
 public:
  bool kept = false;
  // The result of claim is stored, so kept tells whether this component got the slot or came
  // second. On an active object awake runs inside addComponent, which is why the tests can read
  // kept as soon as that call returns.
  void awake() override { kept = engine().singletons().claim(*this); }
  static void bind(Binder<HtKeeper>&) {}
};
SW_REGISTER_COMPONENT(HtKeeper);

class HtOther : public Component {
 public:
  static void bind(Binder<HtOther>&) {}
};
SW_REGISTER_COMPONENT(HtOther);

// Reads a handle to another object from its destructor, which runs in the engine's teardown.
std::vector<std::string>& teardownReads() {
  // The strings are kept outside the components because the watchers that write them are gone by
  // the time the test looks.
  static std::vector<std::string> reads;
  return reads;
}
class HtWatcher : public Component {
 public:
  ObjectRef other;
  ComponentRef otherComponent;
  // Each watcher adds three strings, one for each way of resolving a handle: to an object, to a
  // component and to the engine itself.
  ~HtWatcher() override {
    teardownReads().push_back(other.get() ? "object reached" : "object missing");
    teardownReads().push_back(otherComponent.get() ? "component reached" : "component missing");
    teardownReads().push_back(other.engine() ? "engine reached" : "engine missing");
  }
  static void bind(Binder<HtWatcher>&) {}
};
SW_REGISTER_COMPONENT(HtWatcher);

TEST(EngineHandlesTest, AHandleReachesOnlyTheEngineThatMadeIt) {
  Engine a;
  Engine b;
  // The same steps in both: the slots coincide, so only the engine id tells them apart.
  GameObject& inA = a.createObject("Same");
  GameObject& inB = b.createObject("Same");
  // An ASSERT, because the checks below prove something only while both engines hand out equal
  // ids. If they differed, the slot alone would tell the handles apart.
  ASSERT_EQ(inA.id(), inB.id());
  auto& keeperA = a.addComponent<HtKeeper>(inA);
  auto& keeperB = b.addComponent<HtKeeper>(inB);
  ASSERT_EQ(keeperA.id(), keeperB.id());

  const ObjectRef ra = inA.ref();
  const ObjectRef rb = inB.ref();
  EXPECT_EQ(ra.get(), &inA);
  EXPECT_EQ(rb.get(), &inB);
  EXPECT_EQ(ra.engine(), &a);
  EXPECT_EQ(rb.engine(), &b);
  EXPECT_FALSE(ra == rb) << "same slot, other engine";
  EXPECT_EQ(Ref<HtKeeper>(&keeperA).get(), &keeperA);
  EXPECT_EQ(Ref<HtKeeper>(&keeperB).get(), &keeperB);
  EXPECT_FALSE(Ref<HtKeeper>(&keeperA) == Ref<HtKeeper>(&keeperB));
  // This handle is put together by hand from engine b and the id that a gave out. As both ids are
  // equal, it resolves to inB rather than inA.
  EXPECT_EQ(ObjectRef(&b, ra.id()).get(), &inB) << "the engine named decides, not the slot";
  EXPECT_TRUE(ObjectRef() == ObjectRef(&a, SlotId{})) << "unset handles are equal wherever they came from";
  EXPECT_TRUE(ComponentRef() == ComponentRef(&b, SlotId{}));
}

TEST(EngineHandlesTest, AGoneEnginesHandlesReadAsMissingEvenWhenItsPlaceIsTaken) {
  // The handles and the id are declared outside the block so that they outlive the engine they
  // come from.
  ObjectRef stale;
  Ref<HtKeeper> staleComponent;
  EngineId oldId;
  {
    Engine gone;
    GameObject& o = gone.createObject("Old");
    staleComponent = Ref<HtKeeper>(&gone.addComponent<HtKeeper>(o));
    stale = o.ref();
    ASSERT_TRUE(stale && staleComponent);
    // The id must be copied while the engine still exists. It is compared below with the id of the
    // engine that follows.
    oldId = gone.handleId();
  }
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.engine(), nullptr);
  // The two ways of reading a missing handle differ: get() gives null, while dereferencing throws
  // MissingReference.
  EXPECT_THROW(*stale, MissingReference);
  EXPECT_FALSE(staleComponent);
  EXPECT_THROW(*staleComponent, MissingReference);

  // The next engine takes the freed place in the table, and its first object the same slot.
  Engine next;
  GameObject& o = next.createObject("New");
  next.addComponent<HtKeeper>(o);
  // The index is the same again but gen is not, and that difference is what keeps old handles out
  // of the new engine. Without the reuse asserted here, the checks below would pass without
  // testing it.
  ASSERT_EQ(next.handleId().index, oldId.index) << "the table reuses the freed place";
  EXPECT_NE(next.handleId().gen, oldId.gen);
  // The stale handle still carries its slot id, and the new object has an equal one. Only the
  // engine part of the handle is left to tell them apart.
  ASSERT_EQ(o.id(), stale.id());
  EXPECT_EQ(stale.get(), nullptr) << "the old handle reaches nothing in the new engine";
  EXPECT_EQ(staleComponent.get(), nullptr);
  EXPECT_EQ(o.ref().get(), &o);
}

TEST(EngineHandlesTest, HandlesReadAsMissingWhileTheirEngineIsTornDown) {
  // The list is static and lasts as long as the process, so entries from an earlier run of this
  // test have to go first.
  teardownReads().clear();
  {
    Engine e;
    GameObject& a = e.createObject("A");
    GameObject& b = e.createObject("B");
    auto& first = e.addComponent<HtWatcher>(a);
    auto& second = e.addComponent<HtWatcher>(b);
    // The watchers refer to each other, so the one destroyed first holds handles to a component
    // that has not been destructed yet. Those must read as missing too, which shows that the
    // engine stops resolving handles before it destroys its components.
    first.other = b.ref();
    first.otherComponent = second.ref();
    second.other = a.ref();
    second.otherComponent = first.ref();
  }
  // Whichever goes first, neither destructor reaches a part of the engine that is going.
  const std::vector<std::string> none = {"object missing", "component missing", "engine missing"};
  // Both watchers are expected to write the same three strings, so the six entries compare equal
  // in either order of destruction.
  std::vector<std::string> both = none;
  both.insert(both.end(), none.begin(), none.end());
  EXPECT_EQ(teardownReads(), both);
}

TEST(EngineHandlesTest, SingletonSlotsArePerEngineAndGoWithTheirComponent) {
  Engine a;
  Engine b;
  auto& firstA = a.addComponent<HtKeeper>(a.createObject("A1"));
  auto& firstB = b.addComponent<HtKeeper>(b.createObject("B1"));
  EXPECT_TRUE(firstA.kept);
  EXPECT_TRUE(firstB.kept) << "the other engine's holder does not count";
  // The second keeper wakes while firstA holds the slot, so its claim returns false and leaves the
  // holder as it was.
  auto& copyA = a.addComponent<HtKeeper>(a.createObject("A2"));
  EXPECT_FALSE(copyA.kept) << "the first one stays";
  EXPECT_EQ(a.singletons().get<HtKeeper>(), &firstA);
  EXPECT_EQ(b.singletons().get<HtKeeper>(), &firstB);
  EXPECT_TRUE(a.singletons().claim(firstA)) << "the holder may claim again";
  EXPECT_EQ(a.singletons().get<HtOther>(), nullptr) << "each class has its own slot";
  EXPECT_THROW(a.singletons().claim(firstB), std::logic_error) << "a component of another engine";

  a.destroy(firstA.gameObject());
  // This is read before any step, so the slot must be emptied by destroy itself and not by later
  // cleanup.
  EXPECT_EQ(a.singletons().get<HtKeeper>(), nullptr) << "freed in the call that destroys the holder";
  // The claim is made directly here because awake does not run again; copyA.kept stays false
  // although copyA now holds the slot.
  EXPECT_TRUE(a.singletons().claim(copyA));
  // The step comes after copyA has claimed, to show that finishing off the destroyed holder does
  // not empty a slot that has a new one.
  a.step();
  EXPECT_EQ(a.singletons().get<HtKeeper>(), &copyA);
  a.destroy(copyA);  // the component alone
  EXPECT_EQ(a.singletons().get<HtKeeper>(), nullptr);
  EXPECT_EQ(b.singletons().get<HtKeeper>(), &firstB) << "untouched by the other engine";
}

std::vector<std::string>& farewells() {
  static std::vector<std::string> f;
  return f;
}
struct HtFirstState {
  int value = 0;
  // The destructors write to a static list, since the order in which the state objects go can be
  // read only after their engines are gone.
  ~HtFirstState() { farewells().push_back("first"); }
};
struct HtSecondState {
  explicit HtSecondState(int v) : value(v) {}
  ~HtSecondState() { farewells().push_back("second"); }
  int value;
};

TEST(EngineHandlesTest, StateObjectsArePerEngineMadeOnceAndGoWithTheEngineLastMadeFirst) {
  farewells().clear();
  {
    Engine a;
    Engine b;
    a.services().state.get<HtFirstState>().value = 7;
    EXPECT_EQ(a.services().state.get<HtFirstState>().value, 7);
    // find only looks and returns null for a state object not made yet, while get makes it. Hence
    // find is tried on b before the first get there.
    EXPECT_EQ(b.services().state.find<HtFirstState>(), nullptr);
    EXPECT_EQ(b.services().state.get<HtFirstState>().value, 0);
    EXPECT_EQ(a.services().state.get<HtSecondState>(3).value, 3);
    EXPECT_EQ(a.services().state.get<HtSecondState>(9).value, 3) << "made once; later arguments are not used";
    b.services().state.find<HtFirstState>()->value = 1;
    EXPECT_EQ(a.services().state.find<HtFirstState>()->value, 7);
    EXPECT_TRUE(farewells().empty());
  }
  // Locals are destroyed in reverse order, so b goes before a. b made only the first state; a made
  // first and then second, which gives "first" from b, then "second" and "first" from a.
  EXPECT_EQ(farewells(), (std::vector<std::string>{"first", "second", "first"})) << "b's, then a's last made first";
}

TEST(EngineHandlesTest, TheTableRefusesAnEngineBeyondItsCapacityAndRecovers) {
  std::vector<std::unique_ptr<Engine>> engines;
  // Engines that are already alive are subtracted, so the loop fills the table exactly, whatever
  // else holds a place in it.
  const uint32_t room = EngineTable::kCapacity - EngineTable::liveCount();
  for (uint32_t i = 0; i < room; ++i) engines.push_back(std::make_unique<Engine>());
  ASSERT_EQ(EngineTable::liveCount(), EngineTable::kCapacity);
  EXPECT_THROW(std::make_unique<Engine>(), std::length_error);
  EXPECT_EQ(EngineTable::liveCount(), EngineTable::kCapacity) << "the refused engine took no place";
  GameObject& o = engines.front()->createObject("Still");
  EXPECT_EQ(o.ref().get(), &o);
  // Destroying one engine frees one place, which is just enough for the engine constructed next.
  engines.pop_back();
  Engine fits;
  GameObject& p = fits.createObject("Fits");
  EXPECT_EQ(p.ref().get(), &p);
}

}  // namespace
}  // namespace sw
