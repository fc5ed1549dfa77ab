// Scenes from data: every field kind, references by id, prefab instances with overrides,
// refusal of bad files (all or nothing), copies of objects, and scene changes with survivors.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/Files.h"
#include "../support/TempDir.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace sw {

enum class EtMood { Calm, Busy };
// Gives the enum the texts that scene data uses. The order must follow the enumerators, since the
// position is the value: "Busy" is at index 1, as is EtMood::Busy. A text outside the list, such
// as "Grumpy", refuses the file.
template <>
struct EnumNames<EtMood> {
  static constexpr std::array<const char*, 2> names{"Calm", "Busy"};
};

namespace {

namespace fs = std::filesystem;

// The engine creates the probes, so they report through shared state instead of a pointer handed
// in by the test. Entries read "Name:Hook" in call order, which lets a test compare whole
// lifecycles at once.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
// Per object name: delayed calls and routine steps that reached a component, which may be gone.
std::map<std::string, int>& pings() {
  static std::map<std::string, int> p;
  return p;
}
// Counted by object name, so the number can still be read after the object is destroyed.
std::map<std::string, int>& ticks() {
  static std::map<std::string, int> t;
  return t;
}

// Carries the field kinds a scene can fill and reports its lifecycle hooks, delayed calls and
// routine steps to the shared records above. Tests read those records instead of the component,
// which may no longer exist.
class EtSceneProbe : public Component {
 public:
  // The plain defaults differ from what the Ward test expects (0 against 3, false against true,
  // Calm against Busy), so a field the loader skipped is noticed.
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec3 offset;
  Color tint;
  ObjectRef target;
  // Refers to a component, not an object: the id in the data names an object, and that object must
  // carry a SpriteRenderer or the file is refused.
  Ref<SpriteRenderer> sprite;
  std::vector<ObjectRef> targets;
  EtMood mood = EtMood::Calm;
  PrefabRef spawn;
  AudioClip clip;
  ObjectRef balloonString;

  void awake() override { journal().push_back(gameObject().name() + ":Awake"); }
  void onEnable() override { journal().push_back(gameObject().name() + ":OnEnable"); }
  void onDestroy() override { journal().push_back(gameObject().name() + ":OnDestroy"); }
  void Ping() { ++pings()[gameObject().name()]; }
  Routine Tick() {
    // A copy in the routine's own frame, so counting does not have to ask the object for its name
    // at each step.
    const std::string who = gameObject().name();
    // Never finishes by itself. It ends only with its owner, which is what the scene change test
    // relies on when it counts running routines.
    while (true) {
      // Counts before waiting, so the start itself adds 1 and each later resumption adds another.
      ++ticks()[who];
      co_await NextFrame{};
    }
  }

  // These strings are what scene files, `invoke("Ping")` and `startCoroutine("Tick")` look up;
  // renaming one here breaks the fixtures and tests that use it.
  static void bind(Binder<EtSceneProbe>& b) {
    b.field("count", &EtSceneProbe::count);
    b.field("speed", &EtSceneProbe::speed);
    b.field("flag", &EtSceneProbe::flag);
    b.field("label", &EtSceneProbe::label);
    b.field("offset", &EtSceneProbe::offset);
    b.field("tint", &EtSceneProbe::tint);
    b.field("target", &EtSceneProbe::target);
    b.field("sprite", &EtSceneProbe::sprite);
    b.field("targets", &EtSceneProbe::targets);
    b.field("mood", &EtSceneProbe::mood);
    b.field("spawn", &EtSceneProbe::spawn);
    b.field("clip", &EtSceneProbe::clip);
    b.field("balloonString", &EtSceneProbe::balloonString);
    b.method("Ping", &EtSceneProbe::Ping);
    b.routine("Tick", &EtSceneProbe::Tick);
  }
};
SW_REGISTER_COMPONENT(EtSceneProbe);

// Shared by the tests and only read from; a test that needs files of its own works on the copy
// from `tempAssets`.
const fs::path kFixtures = fs::path(SW_SOURCE_DIR) / "tests" / "engine" / "fixtures" / "assets";

// Adds clean records, a private asset folder and lookups to EngineWorld, which supplies the
// engine, the trace, `errors()` and `steps()`.
class EngineScenes : public testing::EngineWorld {
 protected:
  void SetUp() override {
    // The records are static and outlive the engine of the previous test, whose entries would
    // otherwise appear in this one.
    journal().clear();
    pings().clear();
    ticks().clear();
  }
  // A private copy of the fixture assets, so that a test can add files of its own.
  fs::path tempAssets() {
    // Replaces any folder made earlier in the same test, so a path returned by a previous call
    // must not be used any more.
    temp.emplace("sw-scene-test");
    fs::copy(kFixtures, temp->path(), fs::copy_options::recursive);
    return temp->path();
  }
  // Walks the whole object tree, so it notices a stray child that a comparison of the root count
  // would miss.
  int objectCount() const {
    int n = 0;
    engine.forEachObject([&](GameObject&) {
      ++n;
      return true;
    });
    return n;
  }
  GameObject& byPath(std::string_view path) {
    // Throws instead of returning null, so a wrong path fails the test with its text rather than
    // with a null dereference.
    GameObject* o = engine.findByPath(path);
    if (!o) throw std::runtime_error("no object at " + std::string(path));
    return *o;
  }

  // Optional, so that only tests which add files create a folder. It lasts as long as the fixture,
  // and the engine can read from it throughout the test.
  std::optional<testing::TempDir> temp;
};

// --- loading -----------------------------------------------------------------------------------

TEST_F(EngineScenes, WardLoadsEveryFieldKindAndResolvesReferences) {
  ASSERT_TRUE(engine.scenes().setAssetRoot(kFixtures));
  // The message picks the loader's first error when there is one; without the check for empty, a
  // silent failure would index into an empty list.
  ASSERT_TRUE(engine.scenes().loadNow("Ward")) << (errors().empty() ? "" : errors()[0]);
  EXPECT_EQ(engine.scenes().currentName(), "Ward");
  EXPECT_EQ(engine.scenes().currentIndex(), 0);
  EXPECT_EQ(engine.roots().size(), 5u);

  GameObject& bed = byPath("Bed");
  EXPECT_EQ(bed.localPosition(), (Vec3{1, 2, 0}));
  EXPECT_NEAR(bed.localRotation().zDeg(), 90, 1e-3);
  EXPECT_EQ(bed.localScale(), (Vec3{2, 2, 1})) << "a two-number scale keeps z at 1";
  const auto* bedSprite = bed.getComponent<SpriteRenderer>();
  ASSERT_NE(bedSprite, nullptr);
  EXPECT_EQ(bedSprite->sprite, "bed");
  EXPECT_EQ(bedSprite->sortingOrder, 3);
  EXPECT_FLOAT_EQ(bedSprite->color.r, 1);
  EXPECT_FLOAT_EQ(bedSprite->color.g, 0);
  // The expected alpha is byte 128 out of 255, about 0.502, hence the tolerance instead of an
  // exact 0.5.
  EXPECT_NEAR(bedSprite->color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(bed.getComponent<BoxCollider>()->size, (Vec3{2, 1, 0}));

  const auto* p = byPath("Probe").getComponent<EtSceneProbe>();
  ASSERT_NE(p, nullptr);
  // Loaded as disabled, which is why the journal below has its Awake but no OnEnable.
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(p->tint, (Color{0.5f, 0.25f, 1, 0.75f}));
  EXPECT_EQ(p->mood, EtMood::Busy);
  EXPECT_EQ(p->spawn.name, "Balloon");
  EXPECT_EQ(p->clip.name, "pop");
  EXPECT_EQ(p->target, byPath("Bed/Chart").ref());
  // Compared by address: the reference must lead to the very component on the bed, not to one with
  // equal values.
  EXPECT_EQ(p->sprite.get(), bedSprite);
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0], bed.ref());
  EXPECT_EQ(p->targets[1], byPath("Bed/0").ref());
  // An empty reference keeps its place in the list, so the size stays 3 and the indices of the
  // others do not shift.
  EXPECT_FALSE(p->targets[2]);
  EXPECT_EQ(p->balloonString, byPath("Red Balloon/String").ref()) << "an id inside a prefab instance";

  // Lifecycle: awake for everything active (the disabled probe too), nothing for the inactive lamp.
  EXPECT_EQ(journal(), (std::vector<std::string>{"Probe:Awake"}));
  GameObject& lamp = byPath("Bed/Lamp");
  EXPECT_FALSE(lamp.activeSelf());
  // First activation of an object loaded inactive: it wakes now, and only then gets OnEnable. Its
  // fields were filled at load time, as the count of 7 shows.
  lamp.setActive(true);
  EXPECT_EQ(lamp.getComponent<EtSceneProbe>()->count, 7);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Probe:Awake", "Lamp:Awake", "Lamp:OnEnable"}));
}

TEST_F(EngineScenes, PrefabInstancesTakeOverridesAndOtherwiseThePrefabsValues) {
  ASSERT_TRUE(engine.scenes().setAssetRoot(kFixtures));
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));
  GameObject& red = byPath("Red Balloon");
  EXPECT_EQ(red.position(), (Vec3{3, 0, 0}));
  // This instance replaces the sprite; the plain one further down still has "balloon_red".
  EXPECT_EQ(red.getComponent<SpriteRenderer>()->sprite, "balloon_blue");
  EXPECT_EQ(red.getComponent<SpriteRenderer>()->sortingOrder, 2) << "a field the override leaves alone";
  EXPECT_EQ(red.getComponent<BoxCollider>()->size, (Vec3{1, 1.5f, 0}));
  ASSERT_EQ(red.childCount(), 1);
  EXPECT_EQ(red.child(0).getComponent<SpriteRenderer>()->sortingOrder, 9);
  EXPECT_EQ(red.child(0).localPosition(), (Vec3{0, -1, 0}));

  GameObject& plain = *engine.object(engine.roots()[4]);
  EXPECT_EQ(plain.name(), "Balloon");
  EXPECT_EQ(plain.position(), (Vec3{-3, 0, 0}));
  EXPECT_EQ(plain.getComponent<SpriteRenderer>()->sprite, "balloon_red");
  // The red instance has 9 for the same child. Seeing 1 here shows that the override changed that
  // one instance and not the prefab both were built from.
  EXPECT_EQ(plain.child(0).getComponent<SpriteRenderer>()->sortingOrder, 1);

  // At run time: a fresh instance, awake at once.
  const ObjectRef made = engine.scenes().instantiate("Balloon", &red);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->parent(), red.ref());
  // Made below the red balloon, yet with the prefab's own sprite: overrides on the parent are not
  // passed on to new instances.
  EXPECT_EQ(made->getComponent<SpriteRenderer>()->sprite, "balloon_red");
  EXPECT_EQ(made->childCount(), 1);
  // A prefab that cannot be loaded gives an empty reference and an error line, not an exception,
  // so callers have to test the result.
  EXPECT_FALSE(engine.scenes().instantiate("NoSuchPrefab"));
  EXPECT_FALSE(errors().empty());
}

// --- refusal --------------------------------------------------------------------------------

struct BadCase {
  // Becomes the suffix of the test name, where googletest accepts only unique names of letters,
  // digits and underscores.
  const char* name;
  const char* text;                   // the scene file "Broken.json"
  std::vector<std::string> mentions;  // what the error must name (file, object, field, ...)
};
// Googletest finds this by argument type and prints the short name; otherwise a failure would dump
// the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// EngineScenes already derives from googletest's Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SceneRefusal : public EngineScenes, public ::testing::WithParamInterface<BadCase> {};

// Runs each bad file through both ways of loading, at once and during a step, and compares the
// engine before and after. The scene that was running must still be there, complete and under its
// own name.
TEST_P(SceneRefusal, IsReportedAndLeavesNothingBehind) {
  const BadCase& c = GetParam();
  const fs::path root = tempAssets();
  testing::writeFile(root / "scenes" / "Broken.json", c.text);
  ASSERT_TRUE(engine.scenes().setAssetRoot(root));
  // A good scene goes first, so there is something a failed load could wrongly tear down.
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));
  const size_t rootsBefore = engine.roots().size();
  // Taken as well as the root count, because leftovers could hang below an existing root.
  const int objectsBefore = objectCount();
  const ObjectRef bed = byPath("Bed").ref();
  // Cleared after the good load, so that whatever is recorded from here on belongs to the refused
  // file.
  journal().clear();
  trace.clear();

  EXPECT_FALSE(engine.scenes().loadNow("Broken"));
  EXPECT_EQ(engine.roots().size(), rootsBefore);
  EXPECT_EQ(objectCount(), objectsBefore);
  // `front()` is evaluated only when the check fails, and then the journal has at least one entry.
  EXPECT_TRUE(journal().empty()) << "nothing of the refused file woke: " << journal().front();
  EXPECT_EQ(engine.scenes().currentName(), "Ward");
  EXPECT_EQ(engine.scenes().currentIndex(), 0);
  EXPECT_TRUE(bed) << "the current scene stays";
  const auto errs = errors();
  // Exactly one line: a refusal must not be reported again by a caller further up.
  ASSERT_EQ(errs.size(), 1u);
  for (const std::string& m : c.mentions) EXPECT_NE(errs[0].find(m), std::string::npos) << m << " in: " << errs[0];

  // Asked for during a step (a scene change), the refusal is the same.
  engine.scenes().loadScene("Broken");
  // `loadScene` only files a request; the attempt and its refusal happen within this step.
  engine.step();
  EXPECT_EQ(engine.scenes().currentName(), "Ward");
  EXPECT_EQ(objectCount(), objectsBefore);
  EXPECT_TRUE(bed);
}

// Every case puts a valid object with a waking component and children first, so that a loader
// that builds as it reads would leave them behind.
#define SW_VALID_FIRST                                                             \
  R"({"name": "Shelf", "components": [{"class": "EtSceneProbe", "count": 1}],)" \
  R"( "children": [{"name": "Jar", "components": [{"class": "EtSceneProbe"}]}]})"

// Each case breaks one rule and lists what the error must name. The malformed text has its doubled
// comma on the third line, hence ":3:". The fraction sits in a nested object, so the error must
// name "Sheet" and not just its parent. For the duplicate id the second holder, "Crib", is to
// blame. The id "bare" does exist, but its object has no SpriteRenderer.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SceneRefusal,
    ::testing::Values(
        BadCase{"Malformed", "{\"objects\": [\n" SW_VALID_FIRST ",\n  {\"name\": \"Cot\",, }\n]}", {"Broken.json", ":3:"}},
        BadCase{"UnknownComponent",
                R"({"objects": [)" SW_VALID_FIRST R"(, {"name": "Cot", "components": [{"class": "Wheelchair"}]}]})",
                {"Broken.json", "Cot", "Wheelchair"}},
        BadCase{"UnknownField",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"name": "Cot", "components": [{"class": "SpriteRenderer", "colour": [1, 1, 1]}]}]})",
                {"Broken.json", "Cot", "colour"}},
        BadCase{"WrongType",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"name": "Cot", "components": [{"class": "SpriteRenderer", "sortingOrder": "high"}]}]})",
                {"Broken.json", "Cot", "sortingOrder"}},
        BadCase{"FractionForAnInteger",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"name": "Cot", "children": [{"name": "Sheet", "components": [{"class": "SpriteRenderer", "sortingOrder": 1.5}]}]}]})",
                {"Broken.json", "Sheet", "sortingOrder"}},
        BadCase{"UnknownRefId",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"name": "Cot", "components": [{"class": "EtSceneProbe", "target": {"ref": "nobody"}}]}]})",
                {"Broken.json", "Cot", "target", "nobody"}},
        BadCase{"RefToObjectWithoutThatComponent",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"id": "bare", "name": "Cot", "components": [{"class": "EtSceneProbe", "sprite": {"ref": "bare"}}]}]})",
                {"Broken.json", "Cot", "sprite"}},
        BadCase{"BadListElement",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"id": "c", "name": "Cot", "components": [{"class": "EtSceneProbe", "targets": [{"ref": "c"}, 5]}]}]})",
                {"Broken.json", "Cot", "targets"}},
        BadCase{"UnknownEnumName",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"name": "Cot", "components": [{"class": "EtSceneProbe", "mood": "Grumpy"}]}]})",
                {"Broken.json", "Cot", "mood"}},
        BadCase{"BadPosition", R"({"objects": [)" SW_VALID_FIRST R"(, {"name": "Cot", "position": "here"}]})",
                {"Broken.json", "Cot", "position"}},
        BadCase{"UnknownObjectKey", R"({"objects": [)" SW_VALID_FIRST R"(, {"name": "Cot", "colour": 1}]})",
                {"Broken.json", "colour"}},
        BadCase{"OverrideOfUnknownField",
                R"({"objects": [)" SW_VALID_FIRST
                R"(, {"prefab": "Balloon", "name": "Odd", "set": [{"path": "String", "class": "SpriteRenderer", "fields": {"glow": 1}}]}]})",
                {"Broken.json", "Odd", "glow"}},
        BadCase{"UnknownPrefab", R"({"objects": [)" SW_VALID_FIRST R"(, {"prefab": "Wheelchair", "name": "Odd"}]})",
                {"Broken.json", "Wheelchair"}},
        BadCase{"DuplicateId",
                R"({"objects": [)" SW_VALID_FIRST R"(, {"id": "x", "name": "Cot"}, {"id": "x", "name": "Crib"}]})",
                {"Broken.json", "Crib", "\"x\""}},
        BadCase{"NoObjectList", R"({"things": []})", {"Broken.json"}},
        BadCase{"PortraitLayoutNotABool", R"({"portraitLayout": "yes", "objects": [)" SW_VALID_FIRST R"(]})",
                {"Broken.json", "portraitLayout"}}),
    [](const auto& info) { return std::string(info.param.name); });

#undef SW_VALID_FIRST

// Recursing data is refused like any other bad file, before it can exhaust the stack: a prefab
// that includes itself (directly or through another) and objects nested past the limit.
TEST_F(EngineScenes, PrefabCyclesAndEndlessNestingAreRefused) {
  const fs::path root = tempAssets();
  // The shortest cycle. It is not used by a scene below but instantiated directly, to cover that
  // entry as well.
  testing::writeFile(root / "prefabs" / "Mirror.json", R"({"name": "Mirror", "children": [{"prefab": "Mirror"}]})");
  // "Ping" and "Pong" include each other, so comparing a prefab with its direct parent would not
  // be enough to notice the cycle.
  testing::writeFile(root / "prefabs" / "Ping.json", R"({"name": "Ping", "children": [{"prefab": "Pong"}]})");
  testing::writeFile(root / "prefabs" / "Pong.json", R"({"name": "Pong", "children": [{"prefab": "Ping"}]})");
  // The same prefab twice side by side is no cycle.
  testing::writeFile(root / "prefabs" / "Twins.json",
                     R"({"name": "Twins", "children": [{"prefab": "Balloon"}, {"prefab": "Balloon"}]})");
  // Builds a chain of single children. For 2 levels it gives {"objects": [{"name": "L0",
  // "children": [{"name": "L1", "children": []}]}]}: the first loop opens an object and its list
  // per level, the second closes them.
  auto nested = [](int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
  };
  // Exactly at the limit and one above it, so an error of one in either direction fails the test.
  testing::writeFile(root / "scenes" / "Deepest.json", nested(SceneLoader::kMaxNesting));
  testing::writeFile(root / "scenes" / "TooDeep.json", nested(SceneLoader::kMaxNesting + 1));
  // Far beyond the limit, where a loader that checked the depth only after recursing to the bottom
  // could run out of stack.
  testing::writeFile(root / "scenes" / "Abyss.json", nested(10000));
  // Starts the cycle below an ordinary object, so the error must name both the object "Stand" and
  // the chain of prefabs.
  testing::writeFile(root / "scenes" / "Hall.json", R"({"objects": [{"name": "Stand", "children": [{"prefab": "Ping"}]}]})");
  testing::writeFile(root / "scenes" / "Gallery.json", R"({"objects": [{"prefab": "Twins"}]})");
  ASSERT_TRUE(engine.scenes().setAssetRoot(root));
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));

  struct Case {
    const char* scene;
    std::vector<std::string> mentions;
  } refused[] = {
      {"TooDeep", {"TooDeep.json", "L63", "nested deeper than 64"}},
      {"Abyss", {"Abyss.json", "nested deeper than 64"}},
      {"Hall", {"Hall.json", "Stand", "\"Ping\" includes itself (Ping > Pong > Ping)"}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.scene);
    // Cleared for each scene, since the check below counts exactly one error.
    trace.clear();
    EXPECT_FALSE(engine.scenes().loadNow(c.scene));
    EXPECT_EQ(engine.scenes().currentName(), "Ward");
    const auto errs = errors();
    ASSERT_EQ(errs.size(), 1u);
    for (const std::string& m : c.mentions) EXPECT_NE(errs[0].find(m), std::string::npos) << m << " in: " << errs[0];
  }
  trace.clear();
  EXPECT_FALSE(engine.scenes().instantiate("Mirror")) << "a prefab made on its own is checked the same way";
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("\"Mirror\" includes itself (Mirror > Mirror)"), std::string::npos) << errors()[0];

  // The deepest allowed nesting must load, otherwise the limit would be lower than the constant
  // says.
  EXPECT_TRUE(engine.scenes().loadNow("Deepest"));
  EXPECT_TRUE(engine.findByPath(std::string("L0/L1/L2")));
  // Succeeds only if a prefab is looked for among those still being built around it. Remembering
  // each prefab ever used would take the second balloon for a cycle.
  EXPECT_TRUE(engine.scenes().loadNow("Gallery"));
  EXPECT_EQ(byPath("Twins").childCount(), 2);
}

// The window letterboxes a scene unless it says it has a portrait layout; the flag follows
// each load, and a refused file leaves the current scene's.
TEST_F(EngineScenes, PortraitLayoutFollowsTheLoadedScene) {
  const fs::path root = tempAssets();
  testing::writeFile(root / "scenes" / "Tall.json", R"({"portraitLayout": true, "objects": [{"name": "Pole"}]})");
  // The flag itself is valid and differs from the current scene's, while the object list is not a
  // list. A loader that stored the flag before checking the rest would switch it to false.
  testing::writeFile(root / "scenes" / "Broken.json", R"({"portraitLayout": false, "objects": 3})");
  ASSERT_TRUE(engine.scenes().setAssetRoot(root));
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));
  // Ward is loaded first to show the value for an ordinary scene, before "Tall" turns the flag on.
  EXPECT_FALSE(engine.scenes().portraitLayout());
  ASSERT_TRUE(engine.scenes().loadNow("Tall"));
  EXPECT_TRUE(engine.scenes().portraitLayout());
  EXPECT_FALSE(engine.scenes().loadNow("Broken"));
  EXPECT_TRUE(engine.scenes().portraitLayout()) << "still the tall scene";
  // Going back must clear the flag; a loader that only ever switched it on would pass up to here.
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));
  EXPECT_FALSE(engine.scenes().portraitLayout());
}

TEST_F(EngineScenes, UnknownSceneNamesAndIndicesKeepTheCurrentScene) {
  ASSERT_TRUE(engine.scenes().setAssetRoot(kFixtures));
  // A name made of digits is taken as a scene index, so "1" loads Garden.
  ASSERT_TRUE(engine.scenes().loadNow("1"));
  EXPECT_EQ(engine.scenes().currentName(), "Garden");
  // "../scenes/Ward" would lead to an existing file if the name were simply joined to a folder.
  // "7" and "-1" read as numbers but match no scene, and the empty string names none.
  for (const char* bad : {"Nowhere", "../scenes/Ward", "7", "-1", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine.scenes().loadNow(bad));
    // Asks again by way of a request, which the following step has to turn down in the same
    // manner.
    engine.scenes().loadScene(bad);
    engine.step();
    EXPECT_EQ(engine.scenes().currentName(), "Garden");
  }
  // The overload that takes a number is checked separately, as it does not pass through the
  // reading of names.
  engine.scenes().loadScene(5);
  engine.step();
  EXPECT_EQ(engine.scenes().currentName(), "Garden");
  // An object of Garden still answers, so the scene itself survived and not just its name.
  EXPECT_TRUE(engine.find("Gate"));
}

// --- copies ----------------------------------------------------------------------------------

TEST_F(EngineScenes, CopyOfAnObjectPointsItsInsideReferencesAtTheCopies) {
  ASSERT_TRUE(engine.scenes().setAssetRoot(kFixtures));
  // Not part of the tree to be copied; references to it are the ones that must stay as they are.
  GameObject& outside = engine.createObject("Outside");
  GameObject& kit = engine.createObject("Kit");
  kit.setLocalPosition({1, 1, 0});
  GameObject& tip = engine.createObject("Tip", &kit);
  // Inactive, to show that the copy takes over the state of a child and that references to
  // inactive objects are redirected too.
  GameObject& cap = engine.createObject("Cap", &kit, false);
  auto& tipSprite = engine.addComponent<SpriteRenderer>(tip);
  tipSprite.sprite = "tip";
  auto& probe = engine.addComponent<EtSceneProbe>(kit);
  probe.count = 4;
  probe.target = tip.ref();
  probe.sprite = Ref<SpriteRenderer>(&tipSprite);
  // Mixes inside and outside targets in one list, so the choice has to be made per element and not
  // once for the whole field.
  probe.targets = {tip.ref(), outside.ref(), cap.ref()};
  probe.balloonString = outside.ref();
  // Switched off before copying, so the copy has to start disabled. That is why only Awake,
  // without OnEnable, is expected at the end.
  probe.setEnabled(false);
  // Drops what the original wrote while it was being built; the final check is about the copy
  // alone.
  journal().clear();

  const ObjectRef copyRef = engine.scenes().instantiate(kit);
  ASSERT_TRUE(copyRef);
  GameObject& copy = *copyRef;
  EXPECT_NE(&copy, &kit);
  EXPECT_EQ(copy.name(), "Kit");
  EXPECT_EQ(copy.localPosition(), (Vec3{1, 1, 0}));
  ASSERT_EQ(copy.childCount(), 2);
  // Children keep their order in the copy, so index 0 corresponds to "Tip" and index 1 to "Cap".
  GameObject& copyTip = copy.child(0);
  GameObject& copyCap = copy.child(1);
  EXPECT_NE(&copyTip, &tip);
  EXPECT_FALSE(copyCap.activeSelf());
  const auto* cp = copy.getComponent<EtSceneProbe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->count, 4);
  EXPECT_FALSE(cp->enabled());
  EXPECT_EQ(cp->target, copyTip.ref());
  // A component reference must move to the component on the copied child, just as an object
  // reference moves to the copied object.
  EXPECT_EQ(cp->sprite.get(), copyTip.getComponent<SpriteRenderer>());
  EXPECT_EQ(copyTip.getComponent<SpriteRenderer>()->sprite, "tip");
  ASSERT_EQ(cp->targets.size(), 3u);
  EXPECT_EQ(cp->targets[0], copyTip.ref());
  EXPECT_EQ(cp->targets[1], outside.ref()) << "a reference outside the copied tree is kept";
  EXPECT_EQ(cp->targets[2], copyCap.ref());
  EXPECT_EQ(cp->balloonString, outside.ref());
  EXPECT_EQ(probe.target, tip.ref()) << "the original is untouched";
  EXPECT_EQ(journal(), (std::vector<std::string>{"Kit:Awake"})) << "the copy wakes at once, disabled as its source";
}

// --- scene changes ------------------------------------------------------------------------------

TEST_F(EngineScenes, SceneChangeDestroysAllButSurvivorsWithTheirPendingWork) {
  ASSERT_TRUE(engine.scenes().setAssetRoot(kFixtures));
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));
  std::vector<std::pair<std::string, GameObject*>> made;
  // Two identical sets of pending work: a delayed call, an endless routine and a tween. Only the
  // survival mark set later tells them apart, so differences in the counts come from that mark.
  for (const char* name : {"Keeper", "Goner"}) {
    GameObject& o = engine.createObject(name);
    GameObject& child = engine.createObject(std::string(name) + "Child", &o);
    auto& p = engine.addComponent<EtSceneProbe>(o);
    p.invoke("Ping", 1.0f);
    p.startCoroutine("Tick");
    TweenRequest r;
    r.kind = TweenKind::MoveTo;
    r.value = {4, 0, 0};
    r.duration = 2;
    r.ease = Ease::Linear;
    // Runs on the child, so it also shows that the mark on the root protects the objects below it.
    engine.tweens().start(child, r);
    made.emplace_back(name, &o);
  }
  GameObject& keeper = *made[0].second;
  keeper.child(0).markSurvivesSceneLoad();  // marks its root
  EXPECT_TRUE(keeper.survivesSceneLoad());
  // Handles are taken while the objects still exist. After the change the raw pointer to "Goner"
  // in `made` dangles, and only a handle can be asked whether its object is gone.
  const ObjectRef keeperRef = keeper.ref(), goner = made[1].second->ref(), gonerChild = made[1].second->child(0).ref();
  const ObjectRef bed = byPath("Bed").ref();
  const ObjectRef keeperChild = keeper.child(0).ref();
  journal().clear();

  engine.scenes().loadScene("Garden");
  EXPECT_TRUE(goner) << "the change waits for the end of the step";
  // This step still runs the old scene's work and then makes the change.
  engine.step();
  EXPECT_EQ(engine.scenes().currentName(), "Garden");
  EXPECT_EQ(engine.scenes().currentIndex(), 1);
  EXPECT_FALSE(goner);
  EXPECT_FALSE(gonerChild);
  EXPECT_FALSE(bed) << "handles into the unloaded scene read as missing";
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(engine.find("Gate"));
  EXPECT_NE(std::find(journal().begin(), journal().end(), "Goner:OnDestroy"), journal().end());
  EXPECT_EQ(std::find(journal().begin(), journal().end(), "Keeper:OnDestroy"), journal().end());

  // Its count so far is kept, since the routine did run before the change; what matters is that it
  // grows no further.
  const int gonerTicks = ticks()["Goner"];
  // Long enough for the delayed call at 1 second and the tween of 2 seconds to finish, so the zero
  // counts below mean completed or dropped work, not work still waiting.
  steps(130);
  EXPECT_EQ(pings()["Keeper"], 1);
  EXPECT_EQ(pings()["Goner"], 0);
  EXPECT_EQ(ticks()["Goner"], gonerTicks);
  // 1 from starting the routine, 1 from the step that changed the scene and 130 from the steps
  // above make 132: the change neither skips nor repeats a step for the survivor.
  EXPECT_EQ(ticks()["Keeper"], 132);
  EXPECT_EQ(keeperChild->position().x, 4) << "the survivor's tween ran to its end";
  // The survivor's call has fired and the other was dropped with its object, so neither is left in
  // the queue.
  EXPECT_EQ(engine.pendingInvokeCount(), 0);
  // The survivor's endless "Tick"; a 2 would mean that the routine of the destroyed object was
  // still held.
  EXPECT_EQ(engine.runningRoutineCount(), 1);
  EXPECT_EQ(engine.tweens().size(), 0u);
  EXPECT_EQ(engine.roots().size(), 3u) << "the survivor and the two objects of the new scene";
}

TEST_F(EngineScenes, SceneLineIsEmittedThroughTheLoadObserver) {
  ASSERT_TRUE(engine.scenes().setAssetRoot(kFixtures));
  std::vector<std::pair<std::string, int>> seen;
  // Set before the first load, so that load is observed too.
  engine.scenes().setLoadObserver([&](const std::string& name, int index) { seen.emplace_back(name, index); });
  ASSERT_TRUE(engine.scenes().loadNow("Ward"));
  engine.scenes().loadScene(1);
  engine.step();
  // Immediate and requested loads are both reported, once each and in order, with the name filled
  // in even when the scene was asked for by index.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Ward", 0}, {"Garden", 1}}));
}

}  // namespace
}  // namespace sw
