// Every method a scene file names (a button's call, an animation event) is there when the
// file loads: the shipped scenes and prefabs all load with every field and method they bind,
// and a misspelt method refuses the file in words that name the file, the object and the
// method, before a child could tap it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "../support/TempDir.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"

namespace sw {

// A target with one method, as a controller would have.
class SmnDoor : public Component {
 public:
  int opened = 0;
  void Open() { ++opened; }
  // The string is the name that scene files use. The cases below misspell it or look for it on the
  // wrong object.
  static void bind(Binder<SmnDoor>& b) { b.method("Open", &SmnDoor::Open); }
};
// Makes the class known by name, so the JSON in the tests can ask for "SmnDoor" like any game
// component.
SW_REGISTER_COMPONENT(SmnDoor);

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

// The tests only stage files, so each successful load has to be undone here for the closing check
// that the engine has no roots to hold.
void discard(Engine& engine, const StagedObjects& staged) {
  for (GameObject* r : staged.roots) engine.discard(*r);
}

// Counts wired calls, not components: a button with two onClick entries adds 2, and a player adds
// the events of all its clips. Other components add nothing.
int calls(const StagedObjects& staged) {
  int n = 0;
  for (const Component* c : staged.components) {
    if (const auto* b = dynamic_cast<const Button*>(c)) n += static_cast<int>(b->onClick.size());
    if (const auto* p = dynamic_cast<const AnimationPlayer*>(c))
      for (const AnimationClip& clip : p->clips) n += static_cast<int>(clip.events.size());
  }
  return n;
}

// Looks only at the folder itself, not at subfolders. build.json is left out because it holds the
// build order and is no scene. The sort gives a fixed order, which directory_iterator does not
// promise.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".json" && e.path().filename() != "build.json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Stages every file with one engine and one loader, discarding each result before the next. The
// tally of calls shows that the files really contained names to resolve.
TEST(SceneMethodNames, EveryShippedSceneAndPrefabLoadsWithEveryNameItBinds) {
  Engine engine;
  SceneLoader loader(engine, kAssets / "prefabs");
  int checked = 0;
  const std::vector<fs::path> scenes = jsonFiles(kAssets / "scenes");
  // Keeps the test from passing with nothing checked, should the folder be nearly empty.
  ASSERT_GT(scenes.size(), 20u);
  for (const fs::path& file : scenes) {
    SCOPED_TRACE(file.filename().string());
    // The catch sits inside the loop, so one bad file is reported and the remaining ones are still
    // tried.
    try {
      const StagedObjects staged = loader.stageScene(SceneLoader::parseFile(file), file.filename().string());
      checked += calls(staged);
      discard(engine, staged);
    } catch (const DataError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  const std::vector<fs::path> prefabs = jsonFiles(kAssets / "prefabs");
  ASSERT_FALSE(prefabs.empty());
  for (const fs::path& file : prefabs) {
    SCOPED_TRACE(file.filename().string());
    try {
      // Prefabs are asked for by name and not by path: "Panel.json" is staged as "Panel".
      const StagedObjects staged = loader.stagePrefab(file.stem().string(), nullptr);
      checked += calls(staged);
      discard(engine, staged);
    } catch (const DataError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // The game wires hundreds of taps and animation events; all of them went through the check.
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(engine.roots().empty());
}

// --- refusal of a misspelt name ------------------------------------------------------------

struct NameCase {
  // Also becomes part of the gtest test name, so it must be unique and contain only letters and
  // digits.
  const char* name;
  const char* scene;                  // the file "Ward.json"
  const char* prefab;                 // "Panel.json", or nullptr
  std::vector<std::string> mentions;  // what the error must name; empty: the file loads
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of NameCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class MisspeltMethod : public ::testing::TestWithParam<NameCase> {};

TEST_P(MisspeltMethod, RefusesTheFileNamingFileObjectAndMethod) {
  const NameCase& c = GetParam();
  testing::TempDir dir("method-names");
  testing::writeFile(dir.path() / "Ward.json", c.scene);
  // Without a prefab no Panel.json is written, so such a scene must not use one.
  if (c.prefab) testing::writeFile(dir.path() / "prefabs" / "Panel.json", c.prefab);
  Engine engine;
  SceneLoader loader(engine, dir.path() / "prefabs");
  // Stays empty when the file loads, which is how the checks below tell the two outcomes apart.
  std::string error;
  try {
    discard(engine, loader.stageScene(SceneLoader::parseFile(dir.path() / "Ward.json"), "Ward.json"));
  } catch (const DataError& e) {
    error = e.what();
  }
  // Holds for both outcomes: a loaded file was discarded above, and a refused one must leave
  // nothing behind.
  EXPECT_TRUE(engine.roots().empty()) << "nothing of the file is kept";
  if (c.mentions.empty()) {
    EXPECT_EQ(error, "");
    return;
  }
  ASSERT_NE(error, "") << "the file loaded";
  // Each piece is searched for separately, so the wording around the names may change without
  // breaking the cases.
  for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
}

// These macros join adjacent string literals at compile time, so their arguments must be literals
// too, not variables.
#define SW_DOOR R"({"id": "door", "name": "Door", "components": [{"class": "SmnDoor"}]})"
// The first call is always the valid "Open" and only the second takes the argument. A misspelling
// is therefore expected at onClick[1], which shows that the entry is named and not just the
// button.
#define SW_BUTTON(method)                                                                   \
  R"({"name": "Bell", "components": [{"class": "BoxCollider"}, {"class": "Button", "onClick": [)" \
  R"({"target": {"ref": "door"}, "method": "Open"}, {"target": {"ref": "door"}, "method": ")" method R"("}]}]})"
// The owner class comes before the player on the same object. That object is where the event looks
// for its method, so the owner decides whether the name resolves.
#define SW_PLAYER(owner, method)                                                              \
  R"({"name": "Picker", "components": [{"class": ")" owner R"("}, {"class": "AnimationPlayer", "clips": [)" \
  R"({"name": "dip", "length": 1, "events": [{"time": 0.5, "method": ")" method R"("}]}]}]})"

// Expected places read as index in the file, object name, component, entry. With the door at index
// 0, the bell after it is "objects/1(Bell)", and its second call is "Button.onClick[1]". For an
// override the place is the scene's "set" entry, not the button inside the prefab.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, MisspeltMethod,
    ::testing::Values(
        NameCase{"ButtonCallResolves", "{\"objects\": [" SW_DOOR ", " SW_BUTTON("Open") "]}", nullptr, {}},
        NameCase{"ButtonCallMisspelt",
                 "{\"objects\": [" SW_DOOR ", " SW_BUTTON("Opne") "]}",
                 nullptr,
                 {"Ward.json", "objects/1(Bell).Button.onClick[1]", "\"Door\"", "\"Opne\"", "SmnDoor"}},
        // The method is on a component of some other object, not of the target.
        NameCase{"ButtonCallOnTheWrongObject",
                 "{\"objects\": [" SW_DOOR ", {\"id\": \"wall\", \"name\": \"Wall\"}, "
                 R"({"name": "Bell", "components": [{"class": "Button", "onClick": [{"target": {"ref": "wall"}, "method": "Open"}]}]}]})",
                 nullptr,
                 {"objects/2(Bell).Button.onClick[0]", "\"Wall\"", "\"Open\"", "no components"}},
        NameCase{"AnimationEventResolves", "{\"objects\": [" SW_PLAYER("SmnDoor", "Open") "]}", nullptr, {}},
        NameCase{"AnimationEventMisspelt",
                 "{\"objects\": [" SW_PLAYER("SmnDoor", "Opem") "]}",
                 nullptr,
                 {"Ward.json", "objects/0(Picker).AnimationPlayer.clips[0](dip).events[0]", "\"Picker\"", "\"Opem\""}},
        // An animation event calls its own object: a method of the scene's door is not enough.
        NameCase{"AnimationEventOnlyElsewhere",
                 "{\"objects\": [" SW_DOOR ", " SW_PLAYER("BoxCollider", "Open") "]}",
                 nullptr,
                 {"objects/1(Picker)", "\"Open\"", "BoxCollider, AnimationPlayer"}},
        // A prefab's button wired by the scene through an override: named where it was written.
        NameCase{"OverrideInAPrefabMisspelt",
                 "{\"objects\": [" SW_DOOR R"(, {"prefab": "Panel", "set": [{"path": "0", "class": "Button",)"
                 R"( "fields": {"onClick": [{"target": {"ref": "door"}, "method": "Close"}]}}]}]})",
                 R"({"name": "Panel", "children": [{"name": "Yes", "components": [{"class": "Button"}]}]})",
                 {"Ward.json", "objects/1(Panel).set[0].Button.onClick[0]", "\"Close\""}},
        NameCase{"MisspeltInsideAPrefab",
                 R"({"objects": [{"prefab": "Panel"}]})",
                 R"({"name": "Panel", "components": [{"class": "SmnDoor"}], "children": [{"name": "Yes", "components": [)"
                 R"({"class": "AnimationPlayer", "clips": [{"name": "nod", "length": 1, "events": [{"time": 0, "method": "Nod"}]}]}]}]})",
                 {"Ward.json", "Panel", "(Yes).AnimationPlayer.clips[0](nod).events[0]", "\"Nod\""}}),
    [](const ::testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

// Stages the prefab directly, with no scene around it. Its only component is the player, so
// nothing on the object offers "Nod".
TEST(SceneMethodNames, APrefabMadeAtRunTimeIsCheckedToo) {
  testing::TempDir dir("method-names");
  testing::writeFile(dir.path() / "prefabs" / "Panel.json",
                     R"({"name": "Panel", "components": [{"class": "AnimationPlayer", "clips": [)"
                     R"({"name": "nod", "length": 1, "events": [{"time": 0, "method": "Nod"}]}]}]})");
  Engine engine;
  SceneLoader loader(engine, dir.path() / "prefabs");
  try {
    discard(engine, loader.stagePrefab("Panel", nullptr));
    // Reached only if staging did not throw. Without this line a loader that accepts the prefab
    // would skip the catch and pass.
    ADD_FAILURE() << "the prefab was made";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Nod\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(engine.roots().empty());
}

}  // namespace
}  // namespace sw
