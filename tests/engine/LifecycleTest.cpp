// Objects and the component lifecycle: activation (own flag and hierarchy), the order Awake ->
// OnEnable -> Start -> Update -> OnGUI, deferred awake, enable/disable, destruction and handles,
// and child/component lists that change while the engine walks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace sw {
namespace {

// One journal is shared by all recorders, so it also shows the order of calls between different
// objects. Entries have the form "Bed:OnEnable".
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Hooks by object name, so that a test can make one component change the scene mid-walk.
std::map<std::string, std::function<void(Component&)>>& enableHooks() {
  static std::map<std::string, std::function<void(Component&)>> h;
  return h;
}
std::map<std::string, std::function<void(Component&)>>& updateHooks() {
  static std::map<std::string, std::function<void(Component&)>> h;
  return h;
}

class LcRecorder : public Component {
 public:
  std::string label;  // defaults to the object's name

  void awake() override { note("Awake"); }
  void onEnable() override {
    // The entry is written before the hook runs, so whatever the hook causes appears after it in
    // the journal.
    note("OnEnable");
    run(enableHooks());
  }
  void start() override { note("Start"); }
  void update() override {
    note("Update");
    run(updateHooks());
  }
  void onGUI() override { note("OnGUI"); }
  void onDisable() override { note("OnDisable"); }
  void onDestroy() override { note("OnDestroy"); }

  static void bind(Binder<LcRecorder>&) {}

 private:
  // The same name is used for journal entries and for finding hooks. Once a label is set, a hook
  // must be registered under the label and not under the object's name.
  std::string who() const { return label.empty() ? gameObject().name() : label; }
  void note(const char* what) { journal().push_back(who() + ":" + what); }
  void run(std::map<std::string, std::function<void(Component&)>>& hooks) {
    auto it = hooks.find(who());
    if (it == hooks.end()) return;
    // The function is copied out of the map because erasing the entry destroys the stored
    // function, which would otherwise still be running.
    auto fn = it->second;  // a hook may run once only: it erases itself
    fn(*this);
  }
};
SW_REGISTER_COMPONENT(LcRecorder);

class EngineLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal and the hooks are static and would carry over from one test to the next, unlike
    // the engine, which is a member and new for each test.
    journal().clear();
    enableHooks().clear();
    updateHooks().clear();
  }
  void TearDown() override {
    // Hooks may capture locals of the test by reference, so they are dropped before the fixture
    // and its engine are destroyed.
    enableHooks().clear();
    updateHooks().clear();
  }
  LcRecorder& rec(GameObject& o) { return engine.addComponent<LcRecorder>(o); }
  // Journal entries of one object, in order.
  std::vector<std::string> of(const std::string& who) const {
    // The colon is part of the prefix, so asking for "A" does not pick up "A1:Awake". The prefix
    // is cut off, and "A:Awake" comes back as "Awake".
    std::vector<std::string> out;
    for (const auto& e : journal())
      if (e.rfind(who + ":", 0) == 0) out.push_back(e.substr(who.size() + 1));
    return out;
  }
  // Needed for the addComponent overload that takes a class description. The lookup relies on
  // LcRecorder having been registered above.
  static const ClassInfo& recorderClass() { return *Registry::instance().find("LcRecorder"); }

  Engine engine;
};

using Steps = std::vector<std::string>;

TEST_F(EngineLifecycle, AwakeEnableAtOnceThenStartBeforeFirstUpdateThenGui) {
  GameObject& o = engine.createObject("Nurse");
  rec(o);
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable"}));
  engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable", "Start", "Update", "OnGUI"}));
  engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable", "Start", "Update", "OnGUI", "Update", "OnGUI"}));
}

TEST_F(EngineLifecycle, StartRunsOnceEvenAcrossDisableAndEnable) {
  GameObject& o = engine.createObject("Nurse");
  LcRecorder& r = rec(o);
  engine.step();
  r.setEnabled(false);
  engine.step();  // no update while disabled
  r.setEnabled(true);
  // Switching the object off and on must give the same OnDisable and OnEnable pair as switching
  // the component did, and neither pair may bring a second Start.
  o.setActive(false);
  o.setActive(true);
  engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable", "Start", "Update", "OnGUI", "OnDisable", "OnEnable", "OnDisable",
                                "OnEnable", "Update", "OnGUI"}));
}

TEST_F(EngineLifecycle, ComponentDisabledBeforeItsFirstStepStartsWhenEnabled) {
  GameObject& o = engine.createObject("Nurse");
  LcRecorder& r = rec(o);
  // The component is switched off after it woke but before any step, so Start is still owed. It
  // stays owed through the three steps and is paid in the first step after enabling.
  r.setEnabled(false);
  for (int i = 0; i < 3; ++i) engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable", "OnDisable"}));
  r.setEnabled(true);
  engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "OnGUI"}));
}

// A component that starts out disabled (as a scene can say) still wakes with its object; it
// gets no OnEnable until it is enabled.
TEST_F(EngineLifecycle, DisabledComponentAwakesButIsNotEnabled) {
  GameObject& o = engine.createObject("Nurse");
  // Waking is held back so that the flag can be changed first; otherwise addComponent would
  // already have sent OnEnable.
  Component& c = engine.addComponent(o, recorderClass(), /*awaken=*/false);
  // The silent setter changes the flag without calling OnEnable or OnDisable. It has to come
  // before awakenComponent, which reads the flag to decide whether OnEnable follows Awake.
  c.setEnabledSilently(false);
  engine.awakenComponent(c);
  engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake"}));
  c.setEnabled(true);
  engine.step();
  EXPECT_EQ(of("Nurse"), (Steps{"Awake", "OnEnable", "Start", "Update", "OnGUI"}));
}

struct ActivationCase {
  bool parentActive;
  bool childActive;
};

class EngineActivation : public EngineLifecycle, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(EngineActivation, HierarchyDecidesAwakeAndLookupAndFirstActivationWakesOnce) {
  const auto [pa, ca] = GetParam();
  GameObject& parent = engine.createObject("Ward", nullptr, pa);
  GameObject& child = engine.createObject("Bed", &parent, ca);
  rec(child);
  // An object is live only if its own flag and its parent's are both on, so just one of the four
  // cases wakes at creation.
  const bool live = pa && ca;
  EXPECT_EQ(child.activeSelf(), ca);
  EXPECT_EQ(child.activeInHierarchy(), live);
  // The engine-wide lookup skips objects that are inactive in the hierarchy, even when their own
  // flag is on.
  EXPECT_EQ(engine.find("Bed") != nullptr, live);
  EXPECT_EQ(parent.findChild("Bed"), &child);  // a child lookup sees inactive ones too
  EXPECT_EQ(of("Bed"), live ? (Steps{"Awake", "OnEnable"}) : Steps{});
  engine.step();
  // Five entries are Awake, OnEnable, Start, Update and OnGUI. An object that is not live gets
  // none of them, not even Awake.
  EXPECT_EQ(of("Bed").size(), live ? 5u : 0u);

  // The first time both flags are on, the deferred awake runs, followed by OnEnable; Start
  // waits for the next step.
  journal().clear();
  // Setting a flag that is already on does nothing, so the live case records no entry. With only
  // the parent off, this call wakes the child; with the child's own flag off, the next call does,
  // as both flags must be on.
  parent.setActive(true);
  child.setActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_EQ(engine.find("Bed"), &child);
  if (live) {
    EXPECT_EQ(of("Bed"), Steps{});
  } else {
    EXPECT_EQ(of("Bed"), (Steps{"Awake", "OnEnable"}));
    engine.step();
    EXPECT_EQ(of("Bed"), (Steps{"Awake", "OnEnable", "Start", "Update", "OnGUI"}));
  }
}

INSTANTIATE_TEST_SUITE_P(OwnAndParentFlags, EngineActivation,
                         ::testing::Values(ActivationCase{true, true}, ActivationCase{true, false},
                                           ActivationCase{false, true}, ActivationCase{false, false}),
                         [](const auto& info) {
                           // Gives names such as ParentOnChildOff. GoogleTest requires them to be
                           // unique and free of spaces and punctuation.
                           return std::string(info.param.parentActive ? "ParentOn" : "ParentOff") +
                                  (info.param.childActive ? "ChildOn" : "ChildOff");
                         });

TEST_F(EngineLifecycle, DeactivatingAParentDisablesTheSubtreeAndKeepsOwnFlags) {
  GameObject& ward = engine.createObject("Ward");
  GameObject& bed = engine.createObject("Bed", &ward);
  // Cot is off by its own flag, so its recorder never wakes, and switching Ward must pass it by
  // both times.
  GameObject& cot = engine.createObject("Cot", &ward, false);
  GameObject& pillow = engine.createObject("Pillow", &bed);
  rec(ward);
  rec(bed);
  rec(cot);
  rec(pillow);
  engine.step();
  journal().clear();

  ward.setActive(false);
  // The walk goes from parent to child, with Pillow after the Bed it lies under. Enabling further
  // down keeps the same order and does not reverse it.
  EXPECT_EQ(journal(), (Steps{"Ward:OnDisable", "Bed:OnDisable", "Pillow:OnDisable"}));
  EXPECT_TRUE(bed.activeSelf());
  EXPECT_FALSE(pillow.activeInHierarchy());
  EXPECT_EQ(engine.find("Pillow"), nullptr);
  engine.step();
  EXPECT_EQ(journal().size(), 3u) << "no updates while the parent is inactive";

  journal().clear();
  ward.setActive(true);
  EXPECT_EQ(journal(), (Steps{"Ward:OnEnable", "Bed:OnEnable", "Pillow:OnEnable"}));
  EXPECT_FALSE(cot.activeInHierarchy()) << "its own flag is still off";
  EXPECT_EQ(of("Cot"), Steps{});
}

TEST_F(EngineLifecycle, ReparentingUnderAnInactiveParentDisables) {
  GameObject& shelf = engine.createObject("Shelf", nullptr, false);
  GameObject& jar = engine.createObject("Jar");
  rec(jar);
  // Only the parent changes here, not Jar's own flag, yet the component is told OnDisable because
  // its state in the hierarchy changed. Moving back to the root brings OnEnable without a second
  // Awake.
  jar.setParent(&shelf);
  EXPECT_FALSE(jar.activeInHierarchy());
  EXPECT_EQ(of("Jar"), (Steps{"Awake", "OnEnable", "OnDisable"}));
  jar.setParent(nullptr);
  EXPECT_TRUE(jar.activeInHierarchy());
  EXPECT_EQ(of("Jar").back(), "OnEnable");
}

TEST_F(EngineLifecycle, FindReturnsTheFirstActiveObjectDepthFirst) {
  GameObject& a = engine.createObject("Room");
  GameObject& hidden = engine.createObject("Bed", &a, false);
  // The tree is Room with a hidden Bed and a Corner that holds the deep Bed, followed by a second
  // root, also called Bed. Depth first, the deep one comes before that root although it lies two
  // levels down.
  GameObject& deep = engine.createObject("Bed", &engine.createObject("Corner", &a));
  GameObject& later = engine.createObject("Bed");
  EXPECT_EQ(engine.find("Bed"), &deep);
  deep.setActive(false);
  EXPECT_EQ(engine.find("Bed"), &later);
  later.setActive(false);
  EXPECT_EQ(engine.find("Bed"), nullptr);
  // Its parent Room is active, so setting its own flag is enough, and it is then the first match
  // in the walk.
  hidden.setActive(true);
  EXPECT_EQ(engine.find("Bed"), &hidden);
}

TEST_F(EngineLifecycle, DestroyRunsDisableThenDestroyAndHandlesGoMissingAtOnce) {
  GameObject& bed = engine.createObject("Bed");
  GameObject& pillow = engine.createObject("Pillow", &bed);
  GameObject& blanket = engine.createObject("Blanket", &bed, false);
  rec(bed);
  rec(pillow);
  LcRecorder& never = rec(blanket);  // never active: never woke
  engine.step();
  // Switched on and off so that the recorder wakes and is then disabled. A component that never
  // woke would get no OnDestroy, and the check on Blanket below would find nothing.
  blanket.setActive(true);
  blanket.setActive(false);  // woke, and is disabled again
  journal().clear();
  (void)never;

  // The handles are taken before destroy and tested right after it, with no step between, so they
  // must go missing within the call. Pillow's does too, because destroying Bed takes the whole
  // subtree.
  const ObjectRef bedRef = bed.ref(), pillowRef = pillow.ref();
  const Ref<LcRecorder> recRef(bed.getComponent<LcRecorder>());
  engine.destroy(bed);
  EXPECT_FALSE(bedRef);
  EXPECT_FALSE(pillowRef);
  EXPECT_FALSE(recRef);
  EXPECT_THROW((void)bedRef->name(), MissingReference);
  EXPECT_THROW((void)recRef->label, MissingReference);
  EXPECT_EQ(engine.find("Bed"), nullptr);
  EXPECT_TRUE(engine.roots().empty());
  for (const char* who : {"Bed", "Pillow"}) EXPECT_EQ(of(who), (Steps{"OnDisable", "OnDestroy"})) << who;
  EXPECT_EQ(of("Blanket"), Steps{"OnDestroy"}) << "already disabled: no second OnDisable";
  engine.step();
  // The five entries are two each for Bed and Pillow and one for Blanket; the step must not add to
  // them.
  EXPECT_EQ(journal().size(), 5u) << "nothing of a destroyed object runs again";
}

TEST_F(EngineLifecycle, ObjectThatNeverWokeGetsNoLifecycleOnDestroy) {
  GameObject& o = engine.createObject("Cupboard", nullptr, false);
  // On an inactive object the recorder's Awake is deferred, so at destruction there is nothing to
  // undo and neither OnDisable nor OnDestroy is sent.
  rec(o);
  engine.destroy(o);
  engine.step();
  EXPECT_EQ(of("Cupboard"), Steps{});
}

TEST_F(EngineLifecycle, HandleToAReusedSlotStaysMissing) {
  GameObject& first = engine.createObject("First");
  LcRecorder& firstRec = rec(first);
  const ObjectRef oldObject = first.ref();
  const Ref<LcRecorder> oldComponent(&firstRec);
  // The ids are copied while both the object and the component exist, since the references must
  // not be used after the step below.
  const SlotId oldId = first.id(), oldCompId = firstRec.id();
  engine.destroy(first);
  engine.step();  // frees the slots

  GameObject& second = engine.createObject("Second");
  LcRecorder& secondRec = rec(second);
  // Equal indexes mean that the old handles now point at occupied slots. They must still read as
  // missing and not resolve to the new object or component.
  ASSERT_EQ(second.id().index, oldId.index) << "the test needs the slot to be reused";
  ASSERT_EQ(secondRec.id().index, oldCompId.index);
  EXPECT_FALSE(oldObject);
  EXPECT_EQ(oldObject.get(), nullptr);
  EXPECT_THROW((void)*oldObject, MissingReference);
  EXPECT_FALSE(oldComponent);
  EXPECT_EQ(oldComponent.get(), nullptr);
  EXPECT_TRUE(second.ref());
  EXPECT_FALSE(oldObject == second.ref());
}

TEST_F(EngineLifecycle, DestroyingAComponentLeavesTheObject) {
  GameObject& o = engine.createObject("Tray");
  LcRecorder& a = rec(o);
  // The labels tell two recorders on one object apart. They are set after Awake and OnEnable were
  // recorded under "Tray", and the journal is cleared before the part that matters.
  a.label = "A";
  LcRecorder& b = rec(o);
  b.label = "B";
  engine.step();
  journal().clear();
  engine.destroy(a);
  EXPECT_EQ(journal(), (Steps{"A:OnDisable", "A:OnDestroy"}));
  // The destroyed component leaves the object's list at once, before the next step, and the lookup
  // moves on to B.
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(o.getComponent<LcRecorder>(), &b);
  engine.step();
  EXPECT_EQ(of("A"), (Steps{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(of("B"), (Steps{"Update", "OnGUI"}));
}

// While a parent is being activated, one child's OnEnable destroys a later sibling and adds a
// new child: the destroyed one never wakes, the new one wakes exactly once, the rest once each.
TEST_F(EngineLifecycle, ChildListChangesDuringActivation) {
  GameObject& ward = engine.createObject("Ward", nullptr, false);
  GameObject& a = engine.createObject("A", &ward);
  GameObject& b = engine.createObject("B", &ward);
  engine.createObject("C", &ward);
  // Ward is inactive, so the three recorders are added without waking, and their first Awake falls
  // into the activation walk under test.
  for (int i = 0; i < 3; ++i) rec(ward.child(i));
  const ObjectRef bRef = b.ref();
  ObjectRef dRef;
  // The hook runs inside ward.setActive, while Ward's children are being walked and A is the
  // current one. It removes an entry that the walk has not reached and appends another behind it.
  enableHooks()["A"] = [&](Component& self) {
    enableHooks().erase("A");
    Engine& e = self.engine();
    e.destroy(*bRef);
    GameObject& d = e.createObject("D", &ward);
    rec(d);
    dRef = d.ref();
    // A child added under A may be met by the walk or woken on creation; either way it must wake
    // once, not twice.
    rec(e.createObject("A1", &a));  // under the object being activated
  };
  ward.setActive(true);

  EXPECT_EQ(of("A"), (Steps{"Awake", "OnEnable"}));
  EXPECT_EQ(of("B"), Steps{});
  EXPECT_EQ(of("C"), (Steps{"Awake", "OnEnable"}));
  EXPECT_EQ(of("D"), (Steps{"Awake", "OnEnable"}));
  EXPECT_EQ(of("A1"), (Steps{"Awake", "OnEnable"}));
  EXPECT_FALSE(bRef);
  // B's place closes up and D is appended, so the order is A, C, D. A1 is not counted, as it is a
  // child of A.
  ASSERT_EQ(ward.childCount(), 3);
  EXPECT_EQ(ward.child(0).name(), "A");
  EXPECT_EQ(ward.child(1).name(), "C");
  EXPECT_EQ(ward.child(2).name(), "D");
  engine.step();
  // Five entries, from Awake to OnGUI, mean that each survivor ran one full step and nothing was
  // sent twice.
  for (const char* who : {"A", "C", "D", "A1"}) EXPECT_EQ(of(who).size(), 5u) << who;
}

TEST_F(EngineLifecycle, SiblingComponentDestroyedDuringActivationNeverWakes) {
  GameObject& o = engine.createObject("Tray", nullptr, false);
  // The overload that takes a class description returns a plain Component&. The cast is valid
  // because the description is that of LcRecorder.
  auto& first = static_cast<LcRecorder&>(engine.addComponent(o, recorderClass()));
  // Since the object is inactive, the label is in place before Awake, and every entry as well as
  // the hook lookup uses "First".
  first.label = "First";
  auto& second = static_cast<LcRecorder&>(engine.addComponent(o, recorderClass()));
  second.label = "Second";
  // First comes earlier in the component list, so its OnEnable runs before Second has woken.
  // Second therefore gets no OnDestroy either, and its journal stays empty.
  enableHooks()["First"] = [&](Component& self) { self.engine().destroy(second); };
  o.setActive(true);
  EXPECT_EQ(of("First"), (Steps{"Awake", "OnEnable"}));
  EXPECT_EQ(of("Second"), Steps{});
  engine.step();
  EXPECT_EQ(of("Second"), Steps{});
  EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(EngineLifecycle, ObjectDeactivatedByItsOwnOnEnableEndsDisabled) {
  GameObject& ward = engine.createObject("Ward", nullptr, false);
  GameObject& bed = engine.createObject("Bed", &ward);
  rec(ward);
  rec(bed);
  // The object is switched off while its own activation is still in progress. The inner change
  // must win: the outer walk may not go on to leave Ward or Bed enabled.
  enableHooks()["Ward"] = [](Component& self) {
    enableHooks().erase("Ward");
    self.gameObject().setActive(false);
  };
  ward.setActive(true);
  EXPECT_FALSE(ward.activeInHierarchy());
  EXPECT_FALSE(bed.activeInHierarchy());
  engine.step();
  // Whatever was told OnEnable was told OnDisable too, and nothing updates.
  for (const char* who : {"Ward", "Bed"}) {
    const Steps s = of(who);
    // Counts are compared instead of a fixed sequence, so the check holds whether Bed was enabled
    // and disabled again or not reached at all.
    EXPECT_EQ(std::count(s.begin(), s.end(), "OnEnable"), std::count(s.begin(), s.end(), "OnDisable")) << who;
    EXPECT_EQ(std::count(s.begin(), s.end(), "Update"), 0) << who;
  }
}

TEST_F(EngineLifecycle, ChangesMadeDuringUpdateTakeEffectSafely) {
  GameObject& a = engine.createObject("A");
  GameObject& b = engine.createObject("B");
  rec(a);
  rec(b);
  engine.step();
  journal().clear();
  // A was created first and updates first, so its hook changes the scene while the update walk
  // still has B ahead of it.
  updateHooks()["A"] = [&](Component& self) {
    updateHooks().erase("A");
    Engine& e = self.engine();
    e.destroy(b);  // later in the update order: no update for it this step
    rec(e.createObject("New"));
  };
  engine.step();
  EXPECT_EQ(of("B"), (Steps{"OnDisable", "OnDestroy"}));
  // New wakes within the step that creates it but gets no Start, Update or OnGUI there. These
  // three follow in the next step, which brings it to five entries.
  EXPECT_EQ(of("New"), (Steps{"Awake", "OnEnable"})) << "a component added during Update starts next step";
  engine.step();
  EXPECT_EQ(of("New"), (Steps{"Awake", "OnEnable", "Start", "Update", "OnGUI"}));
}

TEST_F(EngineLifecycle, ClockAdvancesByFixedStepsScaledByTimeScale) {
  for (int i = 0; i < 60; ++i) engine.step();
  EXPECT_EQ(engine.frame(), 60u);
  // Sixty steps make one second, so a step is 1/60 s. The comparison allows a tolerance because
  // 1/60 has no exact binary form and the sum may be slightly off.
  EXPECT_NEAR(engine.time(), 1.0, 1e-9);
  engine.setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 0.5f / 60);
  for (int i = 0; i < 60; ++i) engine.step();
  // Sixty more steps at half speed add 60 * 0.5 / 60 = 0.5 s, which takes the time from 1.0 to
  // 1.5.
  EXPECT_NEAR(engine.time(), 1.5, 1e-9);
  engine.setTimeScale(0);
  engine.step();
  // The count is 60 + 60 + 1 = 121. The last step ran at time scale 0, so it added a frame but no
  // time.
  EXPECT_EQ(engine.frame(), 121u) << "a paused game still counts frames";
  EXPECT_NEAR(engine.time(), 1.5, 1e-9);
}

TEST_F(EngineLifecycle, TransformWorldAndLocal) {
  GameObject& parent = engine.createObject("Parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  parent.setLocalRotation(Quat::fromZDeg(90));
  GameObject& child = engine.createObject("Child", &parent);
  child.setLocalPosition({1, 0, 0});
  // The parent's scale applies first, then its rotation, then its position: (1, 0) becomes (2, 0),
  // turning by 90 degrees gives (0, 2), and adding (10, 0) gives (10, 2).
  const Vec3 w = child.position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // Setting a world position runs the same steps backwards: (12, 4) less (10, 0) is (2, 4),
  // turning by -90 degrees gives (4, -2), and dividing by the scale of 2 gives the local (2, -1).
  child.setPosition({12, 4, 0});
  EXPECT_NEAR(child.localPosition().x, 2, 1e-5);
  EXPECT_NEAR(child.localPosition().y, -1, 1e-5);
  // The parent already contributes 90 degrees, so a world rotation of 120 leaves 30 for the child.
  child.setRotation(Quat::fromZDeg(120));
  EXPECT_NEAR(child.localRotation().zDeg(), 30, 1e-3);
  EXPECT_NEAR(child.rotation().zDeg(), 120, 1e-3);
  // The child's own scale was never set, so the result is the parent's: 2 in x and 1 in z.
  const Vec3 s = child.lossyScale();
  EXPECT_FLOAT_EQ(s.x, 2);
  EXPECT_FLOAT_EQ(s.z, 1);
}

}  // namespace
}  // namespace sw
