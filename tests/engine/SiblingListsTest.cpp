// Child and root lists after objects leave them (moved elsewhere or destroyed): the order of
// the rest, the walk, the sibling order that ties are settled by, and the lifecycle steps of a
// destroyed subtree, against a plain model of the hierarchy, over long random runs that move
// and destroy many objects between reads and at every read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace sw {

// Writes its lifecycle steps into the engine's log.
class SiblingRecorder : public Component {
 public:
  void onDisable() override { engine().log("disable " + gameObject().name()); }
  void onDestroy() override { engine().log("destroy " + gameObject().name()); }
  static void bind(Binder<SiblingRecorder>&) {}
};
SW_REGISTER_COMPONENT(SiblingRecorder);

namespace {

// The hierarchy as names: each parent's children in order ("" is the root list).
using Model = std::map<std::string, std::vector<std::string>>;

void modelRemove(Model& m, const std::string& who) {
  for (auto& [parent, kids] : m) std::erase(kids, who);
}

void modelDropSubtree(Model& m, const std::string& who) {
  const std::vector<std::string> kids = m[who];
  for (const auto& k : kids) modelDropSubtree(m, k);
  m.erase(who);
}

void modelWalk(const Model& m, const std::string& at, std::vector<std::string>& out) {
  auto it = m.find(at);
  if (it == m.end()) return;
  for (const auto& k : it->second) {
    out.push_back(k);
    modelWalk(m, k, out);
  }
}

std::vector<std::string> namesOf(const Engine& engine, const std::vector<SlotId>& ids) {
  std::vector<std::string> names;
  for (SlotId id : ids) names.push_back(engine.object(id) ? engine.object(id)->name() : "<missing>");
  return names;
}

struct ListRun {
  uint32_t seed;
  int objects;
  int operations;
  int readEvery;  // 1: read the lists after every operation
};

class SiblingLists : public ::testing::TestWithParam<ListRun> {};

TEST_P(SiblingLists, KeepTheModelsOrderThroughMovesAndDestroys) {
  const ListRun run = GetParam();
  std::mt19937 rng(run.seed);
  auto pick = [&](size_t k) { return static_cast<size_t>(rng() % static_cast<uint32_t>(k)); };
  Engine engine;
  Model model;
  std::vector<std::string> live;
  std::map<std::string, GameObject*> byName;
  int made = 0;
  auto make = [&] {
    const std::string name = "O" + std::to_string(made++);
    GameObject* parent = live.empty() || pick(3) == 0 ? nullptr : byName[live[pick(live.size())]];
    GameObject& o = engine.createObject(name, parent);
    model[parent ? parent->name() : ""].push_back(name);
    live.push_back(name);
    byName[name] = &o;
  };
  for (int i = 0; i < run.objects; ++i) make();

  auto check = [&](int step) {
    SCOPED_TRACE("seed " + std::to_string(run.seed) + " after operation " + std::to_string(step));
    ASSERT_EQ(namesOf(engine, engine.roots()), model[""]);
    for (const std::string& name : live) {
      const GameObject& o = *byName[name];
      const auto& expected = model[name];
      ASSERT_EQ(o.childCount(), static_cast<int>(expected.size())) << name;
      ASSERT_EQ(namesOf(engine, o.childIds()), expected) << name;
      for (int i = 0; i < o.childCount(); ++i) ASSERT_EQ(o.child(i).name(), expected[static_cast<size_t>(i)]);
    }
    std::vector<std::string> walked, expected;
    engine.forEachObject([&](GameObject& o) {
      walked.push_back(o.name());
      return true;
    });
    modelWalk(model, "", expected);
    ASSERT_EQ(walked, expected);
    // Sibling order settles walk order: pairs drawn at random agree with the walk's.
    std::map<std::string, size_t> place;
    for (size_t k = 0; k < walked.size(); ++k) place[walked[k]] = k;
    for (int k = 0; k < 20 && live.size() > 1; ++k) {
      const std::string& a = live[pick(live.size())];
      const std::string& b = live[pick(live.size())];
      ASSERT_EQ(engine.walksBefore(*byName[a], *byName[b]), place[a] < place[b]) << a << " before " << b;
    }
  };

  for (int op = 0; op < run.operations; ++op) {
    if (live.size() < 4 || pick(6) == 0) {
      make();
    } else if (pick(5) == 0) {
      // Destroy an object and its subtree.
      const std::string who = live[pick(live.size())];
      engine.destroy(*byName[who]);
      modelRemove(model, who);
      std::vector<std::string> gone;
      modelWalk(model, who, gone);
      gone.push_back(who);
      modelDropSubtree(model, who);
      for (const auto& g : gone) {
        std::erase(live, g);
        byName.erase(g);
      }
      if (pick(3) == 0) engine.step();
    } else {
      // Move an object under another (never under its own subtree) or to the root.
      GameObject* o = byName[live[pick(live.size())]];
      GameObject* to = pick(4) == 0 ? nullptr : byName[live[pick(live.size())]];
      for (GameObject* p = to; p; p = p->parent().get())
        if (p == o) to = nullptr;
      o->setParent(to);
      modelRemove(model, o->name());
      model[to ? to->name() : ""].push_back(o->name());
    }
    if (op % run.readEvery == 0) check(op);
    if (::testing::Test::HasFatalFailure()) return;
  }
  check(run.operations);
}

INSTANTIATE_TEST_SUITE_P(Runs, SiblingLists,
                         ::testing::Values(ListRun{1, 10, 400, 1}, ListRun{2, 40, 1500, 1}, ListRun{3, 200, 3000, 97},
                                           ListRun{4, 30, 3000, 500}, ListRun{5, 5, 2000, 1}));

// Many children leaving one parent with no read in between (the lists are compacted on the way)
// and at the ends of the list, in both directions.
TEST(SiblingListsBulk, ManyLeaveWithoutAReadInBetween) {
  struct Case {
    const char* what;
    bool lastFirst;
    bool destroy;
  };
  for (const Case c : {Case{"moved, first first", false, false}, Case{"moved, last first", true, false},
                       Case{"destroyed, first first", false, true}, Case{"destroyed, last first", true, true}}) {
    SCOPED_TRACE(c.what);
    Engine engine;
    GameObject& from = engine.createObject("From");
    GameObject& to = engine.createObject("To");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 1000; ++i) kids.push_back(&engine.createObject("K" + std::to_string(i), &from));
    // Every third child stays.
    std::vector<GameObject*> leaving;
    for (int i = 0; i < 1000; ++i)
      if (i % 3) leaving.push_back(kids[static_cast<size_t>(i)]);
    if (c.lastFirst) std::reverse(leaving.begin(), leaving.end());
    for (GameObject* k : leaving) c.destroy ? engine.destroy(*k) : k->setParent(&to);
    ASSERT_EQ(from.childCount(), 334);
    for (int i = 0; i < from.childCount(); ++i) ASSERT_EQ(from.child(i).name(), "K" + std::to_string(i * 3));
    if (!c.destroy) {
      ASSERT_EQ(to.childCount(), 666);
      for (int i = 0; i < to.childCount(); ++i) ASSERT_EQ(to.child(i).name(), leaving[static_cast<size_t>(i)]->name());
    }
    engine.step();
    ASSERT_EQ(from.childCount(), 334);
  }
}

// Destroying a parent: its children's disable and destroy steps in the order they always ran
// (children first, in child order; then the parent), also after some children moved away and
// came back (at the end of the list).
TEST(SiblingListsBulk, ASubtreeIsDestroyedInChildOrder) {
  Engine engine;
  GameObject& parent = engine.createObject("P");
  engine.addComponent<SiblingRecorder>(parent);
  GameObject& elsewhere = engine.createObject("Elsewhere");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 6; ++i) {
    kids.push_back(&engine.createObject("C" + std::to_string(i), &parent));
    engine.addComponent<SiblingRecorder>(*kids.back());
  }
  kids[1]->setParent(&elsewhere);
  kids[4]->setParent(&elsewhere);
  kids[1]->setParent(&parent);
  std::vector<std::string> logged;
  engine.trace().setDiagnosticSink([&](std::string_view kind, std::string_view text) {
    if (kind == "log") logged.emplace_back(text);
  });
  engine.destroy(parent);
  std::vector<std::string> expected;
  for (const char* name : {"C0", "C2", "C3", "C5", "C1"}) {
    expected.push_back(std::string("disable ") + name);
    expected.push_back(std::string("destroy ") + name);
  }
  expected.push_back("disable P");
  expected.push_back("destroy P");
  EXPECT_EQ(logged, expected);
  EXPECT_EQ(elsewhere.childCount(), 1);
  EXPECT_EQ(elsewhere.child(0).name(), "C4");
}

}  // namespace
}  // namespace sw
