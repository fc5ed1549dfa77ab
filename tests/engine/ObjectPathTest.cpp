// Object paths: one walker for script targets, scene overrides and animation tracks. The
// worlds below hold the awkward cases on purpose: children named with digits, same-named
// siblings and roots, inactive objects, an object with an empty name.
#include "platform/core/ObjectPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/components/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"

namespace sw {
namespace {

using nlohmann::json;

// Tells the loaded objects apart without walking a path, and records a `set` override.
class OpPathMark : public Component {
 public:
  // Scene data gives each object its own text here, because two objects may share a name, as the
  // two "Cup" children do.
  std::string tag;
  // Stays 0 unless an override sets it, so a 7 can only have come from the `set` entry of the
  // scene.
  int mark = 0;
  // The strings are the keys the scene text uses; both fields must be bound or the data below
  // could not fill them.
  static void bind(Binder<OpPathMark>& b) {
    b.field("tag", &OpPathMark::tag);
    b.field("mark", &OpPathMark::mark);
  }
};
SW_REGISTER_COMPONENT(OpPathMark);

// --- the walker on a hand-built world -------------------------------------------------------

class ObjectPathTest : public ::testing::Test {
 protected:
  // Creation order is part of the data: a child's index is its place among its siblings, and the
  // order of the roots decides which of two inactive ones is found. Moving an `add` call changes
  // the expected results in the table.
  void SetUp() override {
    // Two roots named "Panel": the first inactive, so the second (active) one is meant.
    GameObject& oldPanel = add("old panel", "Panel", nullptr, false);
    // Only the inactive "Panel" has a "Button". "Panel/Button" must therefore find nothing while
    // the other root is active, which shows that the walk does not go back to try a second root.
    add("old button", "Button", &oldPanel);
    GameObject& panel = add("panel", "Panel");
    // Its children by index: 0 "3", 1 "Bed" (inactive, holds "Lamp"), 2 "Bed", 3 "12",
    // 4 "Red Balloon", 5 an empty name.
    add("child named 3", "3", &panel);
    // The inactive bed comes before the shown one, so "Panel/Bed" tells whether children are taken
    // in order. The preference for active objects applies to roots alone.
    GameObject& bed = add("hidden bed", "Bed", &panel, false);
    add("lamp", "Lamp", &bed);
    add("shown bed", "Bed", &panel);
    // Sits at index 3 of six children. "Panel/3" reaches it by index although a sibling is named
    // "3"; "Panel/12" is out of range and reaches it by name.
    add("child named 12", "12", &panel);
    add("balloon", "Red Balloon", &panel);
    // Without this child, a walker that matched empty segments against names would still pass the
    // doubled slash cases.
    add("no name", "", &panel);
    GameObject& hidden = add("hidden root", "Hidden", nullptr, false);
    // The digits exceed 2^64, so they fit no 64-bit integer and must fall back to being a name.
    add("huge name", "99999999999999999999", &hidden);
    add("root named 7", "7");
  }

  // Files the new object under a label in both directions. Names may repeat, but labels must be
  // unique, since a second use would replace the first entry in `objects`.
  GameObject& add(const std::string& label, const std::string& name, GameObject* parent = nullptr,
                  bool active = true) {
    GameObject& o = engine.createObject(name, parent, active);
    labels[&o] = label;
    objects[label] = &o;
    return o;
  }

  // Null turns into the same word the table uses for a failed walk, so one string comparison
  // covers hits and misses. An object that `add` did not make gets a text no case expects, which
  // fails the comparison.
  std::string labelOf(const GameObject* o) const {
    if (!o) return "nothing";
    const auto it = labels.find(o);
    return it == labels.end() ? "an unknown object" : it->second;
  }

  Engine engine;
  // Keyed by address, because the names in this world are deliberately ambiguous.
  std::map<const GameObject*, std::string> labels;
  std::map<std::string, GameObject*> objects;
};

// One walk and its expected end. `from` and `finds` are labels given to `add`, not object names.
struct PathCase {
  const char* what;
  const char* from;  // label of the start object; nullptr walks from the roots
  const char* path;
  const char* finds;  // label, or "nothing"
};

// The big numbers are chosen for what they would wrap to. 18446744073709551617 is 2^64 + 1 and
// 4294967297 is 2^32 + 1; cut to 64 or 32 bits both become 1, and "Panel/1" is the hidden bed.
// Expecting "nothing" catches a parser that overflows.
const std::vector<PathCase> kPathCases = {
    // roots
    {"an active root wins over an earlier inactive one", nullptr, "Panel", "panel"},
    {"an inactive root is found when it is the only one", nullptr, "Hidden", "hidden root"},
    {"a root named with digits is found by its name", nullptr, "7", "root named 7"},
    {"roots are never counted by index", nullptr, "0", "nothing"},
    {"an unknown root", nullptr, "Nobody/0", "nothing"},
    {"the empty path names no root", nullptr, "", "nothing"},
    {"the walk stays below the chosen root", nullptr, "Panel/Button", "nothing"},
    // digits
    {"digits in range are an index", nullptr, "Panel/0", "child named 3"},
    {"the index wins over a child named with the same digits", nullptr, "Panel/3", "child named 12"},
    {"digits out of range are a name", nullptr, "Panel/12", "child named 12"},
    {"leading zeros still read as an index", nullptr, "Panel/03", "child named 12"},
    {"out of range and no such name", nullptr, "Panel/6", "nothing"},
    {"a number too large for any integer finds nothing", nullptr, "Panel/99999999999999999999999999", "nothing"},
    {"a number past 2^64 that would wrap to an index", nullptr, "Panel/18446744073709551617", "nothing"},
    {"a number past 2^32 that would wrap to an index", nullptr, "Panel/4294967297", "nothing"},
    {"a number too large for any integer is still a name", nullptr, "Hidden/99999999999999999999", "huge name"},
    {"a sign makes a name, not an index", nullptr, "Panel/+1", "nothing"},
    {"a negative number is a name", nullptr, "Panel/-1", "nothing"},
    // names
    {"the first child of a name, even an inactive one", nullptr, "Panel/Bed", "hidden bed"},
    {"below an inactive object", nullptr, "Panel/Bed/Lamp", "lamp"},
    {"indices below an inactive object", nullptr, "Panel/1/0", "lamp"},
    {"names keep their spaces", nullptr, "Panel/Red Balloon", "balloon"},
    {"names are matched with their case", nullptr, "Panel/red balloon", "nothing"},
    {"the child below an inactive root", nullptr, "Hidden/0", "huge name"},
    // empty segments
    {"a doubled slash", nullptr, "Panel//Lamp", "nothing"},
    {"a doubled slash does not reach a child with an empty name", nullptr, "Panel//", "nothing"},
    {"a trailing slash", nullptr, "Panel/", "nothing"},
    {"a trailing slash after a child", nullptr, "Panel/Bed/", "nothing"},
    {"a leading slash", nullptr, "/Panel", "nothing"},
    {"only a slash", nullptr, "/", "nothing"},
    // below an object
    {"the empty path is the start itself", "panel", "", "panel"},
    {"a child index below the start", "panel", "4", "balloon"},
    {"two segments below the start", "panel", "Bed/Lamp", "lamp"},
    {"below the start, roots do not count", "panel", "Panel", "nothing"},
    {"a leading slash below the start", "panel", "/4", "nothing"},
    {"a trailing slash below the start", "panel", "4/", "nothing"},
    {"an empty segment below the start", "panel", "1//0", "nothing"},
    {"an index on an object without children", "lamp", "0", "nothing"},
    {"the start may be inactive", "hidden bed", "Lamp", "lamp"},
    {"a huge number below a childless object", "lamp", "4294967296", "nothing"},
};

TEST_F(ObjectPathTest, PathsFindTheObjectTheRulesName) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.path + "\"");
    // A null `from` selects the walk from the roots, otherwise the walk starts below the labelled
    // object. `at` throws on a mistyped label, where `[]` would insert a null pointer and
    // dereference it.
    GameObject* found = c.from ? objectBelow(*objects.at(c.from), c.path) : objectAtPath(engine, c.path);
    EXPECT_EQ(labelOf(found), c.finds);
  }
}

// Follows one name while the active flags change, so a root remembered from an earlier lookup
// would give a wrong answer.
TEST_F(ObjectPathTest, AnActivatedRootTakesOverAndADestroyedOneIsGone) {
  objects["panel"]->setActive(false);
  EXPECT_EQ(labelOf(objectAtPath(engine, "Panel")), "old panel");  // none active: the first
  objects["old panel"]->setActive(true);
  objects["panel"]->setActive(true);
  // Both roots are active now, so the earlier one wins, and its "Button" comes into reach.
  EXPECT_EQ(labelOf(objectAtPath(engine, "Panel/Button")), "old button");
  // No step runs between this and the next lookup: a destroyed root must stop being found at once.
  engine.destroy(*objects["old panel"]);
  EXPECT_EQ(labelOf(objectAtPath(engine, "Panel")), "panel");
  EXPECT_EQ(objectAtPath(engine, "Panel/Button"), nullptr);
}

// --- through the scene loader's overrides --------------------------------------------------

// The data with PATH replaced by `path` as a JSON text.
std::string withPath(std::string data, const std::string& path) {
  // The placeholder stands unquoted in the templates, since `dump` adds the quotes and any
  // escapes. The data must contain it: otherwise `find` gives npos and `replace` throws
  // std::out_of_range.
  const size_t at = data.find("PATH");
  return data.replace(at, 4, json(path).dump());
}

// A tray whose children are "2" (index 0), an inactive "Cup" holding "Lid" (index 1), a
// shown "Cup" (index 2) and "9" (index 3); `set` puts mark 7 on the object at PATH.
constexpr const char* kTrayScene = R"({"objects": [{"name": "Tray",
    "components": [{"class": "OpPathMark", "tag": "tray"}],
    "children": [
      {"name": "2", "components": [{"class": "OpPathMark", "tag": "child named 2"}]},
      {"name": "Cup", "active": false, "components": [{"class": "OpPathMark", "tag": "hidden cup"}],
       "children": [{"name": "Lid", "components": [{"class": "OpPathMark", "tag": "lid"}]}]},
      {"name": "Cup", "components": [{"class": "OpPathMark", "tag": "shown cup"}]},
      {"name": "9", "components": [{"class": "OpPathMark", "tag": "child named 9"}]}],
    "set": [{"path": PATH, "class": "OpPathMark", "fields": {"mark": 7}}]}]})";

// One path for the `set` entry and the object it must reach.
struct LoaderCase {
  const char* path;
  const char* marks;  // tag of the object that gets the override, or "" when the file is refused
};

// With four children, "2" is an index and reaches the shown cup, not the child named "2" at index
// 0. "9" is out of range and falls back to the name. "4" is one past the end and names nobody, so
// the file is refused.
const std::vector<LoaderCase> kLoaderCases = {
    {"", "tray"},
    {"0", "child named 2"},
    {"2", "shown cup"},
    {"9", "child named 9"},
    {"Cup", "hidden cup"},
    {"Cup/Lid", "lid"},
    {"1/0", "lid"},
    {"4", ""},
    {"Plate", ""},
    {"Cup//Lid", ""},
    {"/Cup", ""},
    {"Cup/", ""},
    {"99999999999999999999", ""},
};

TEST(ObjectPathLoader, SetOverridesFollowThePathRulesAndRefuseAMissingObject) {
  for (const LoaderCase& c : kLoaderCases) {
    SCOPED_TRACE(std::string("path \"") + c.path + "\"");
    // A new engine for each path keeps objects staged by one case out of the counts of the next.
    Engine engine;
    SceneLoader loader(engine, std::filesystem::path(::testing::TempDir()) / "no-prefabs");
    const json doc = SceneLoader::parseText(withPath(kTrayScene, c.path), "Tray.json");
    if (*c.marks == '\0') {
      // Caught by hand rather than with EXPECT_THROW, because the whole message is compared: file,
      // place of the object, index of the `set` entry and the path as written.
      try {
        loader.stageScene(doc, "Tray.json");
        ADD_FAILURE() << "accepted";
      } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Tray.json: objects/0(Tray).set[0]: no object at path \"") +
                                             c.path + "\"");
      }
      EXPECT_TRUE(engine.roots().empty()) << "a refused file leaves nothing behind";
      continue;
    }
    try {
      // Staging alone is enough here: the override is already applied before anything is awakened.
      loader.stageScene(doc, "Tray.json");
    } catch (const DataError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    std::vector<std::string> marked;
    int objects = 0;
    engine.forEachObject([&](GameObject& o) {
      ++objects;
      // Collects each marked object, so an override that also landed on a second one shows up as
      // an extra tag.
      if (const auto* m = o.getComponent<OpPathMark>(); m && m->mark == 7) marked.push_back(m->tag);
      return true;
    });
    // Tray, "2", the hidden Cup, its Lid, the shown Cup and "9": the inactive branch is visited
    // too.
    EXPECT_EQ(objects, 6);
    EXPECT_EQ(marked, std::vector<std::string>{c.marks});
  }
}

// --- through the animation player's tracks ------------------------------------------------

// "Rig" holds "1" (index 0) and "Arm" (index 1) holding "Hand"; its one track moves the
// object at PATH.
constexpr const char* kRigScene = R"({"objects": [{"name": "Rig",
    "components": [{"class": "OpPathMark", "tag": "rig"},
      {"class": "AnimationPlayer", "defaultState": "Move", "clips": [{"name": "Move", "length": 1,
        "tracks": [{"path": PATH, "property": "position", "keys": [[0, [5, 5]]]}]}]}],
    "children": [
      {"name": "1", "components": [{"class": "OpPathMark", "tag": "child named 1"}]},
      {"name": "Arm", "components": [{"class": "OpPathMark", "tag": "arm"}],
       "children": [{"name": "Hand", "components": [{"class": "OpPathMark", "tag": "hand"}]}]}]}]})";

// One path for the animation track and the object it must move.
struct TrackCase {
  const char* path;
  const char* moves;  // tag of the object the track moves, or "" when it finds none
};

// "1" is the index of "Arm" here, not the child named "1", which is at index 0. "2" is one past
// the end and matches no name.
const std::vector<TrackCase> kTrackCases = {
    {"", "rig"},
    {"0", "child named 1"},
    {"1", "arm"},
    {"Arm/Hand", "hand"},
    {"1/0", "hand"},
    {"2", ""},
    {"/1", ""},
    {"1/", ""},
    {"Arm//Hand", ""},
    {"99999999999999999999", ""},
};

TEST(ObjectPathAnimation, TrackPathsFollowThePathRulesAndAMissingOneIsLogged) {
  for (const TrackCase& c : kTrackCases) {
    SCOPED_TRACE(std::string("path \"") + c.path + "\"");
    Engine engine;
    std::vector<std::string> logs;
    // Installed before the scene is staged, so the message about a missing object is caught
    // whichever phase writes it.
    engine.trace().setSink([&](const std::string& line) {
      const json j = json::parse(line);
      // A track without an object is reported as a plain `log` line, unlike a bad override, which
      // refuses the file.
      if (j["kind"] == "log") logs.push_back(j["text"]);
    });
    const std::string scene = withPath(kRigScene, c.path);
    SceneLoader loader(engine, std::filesystem::path(::testing::TempDir()) / "no-prefabs");
    // Unlike the loader test, this one awakens the staged objects, because the player has to run
    // for its track to move anything.
    loader.awaken(loader.stageScene(SceneLoader::parseText(scene, "Rig.json"), "Rig.json"));
    engine.step();

    std::vector<std::string> moved;
    engine.forEachObject([&](GameObject& o) {
      // The only key is at time 0, so one step is enough to show its value. Comparing local
      // positions keeps children of a moved object out of the list: moving "Arm" leaves "Hand" at
      // its own local position.
      if (o.localPosition() == Vec3(5, 5, 0)) moved.push_back(o.getComponent<OpPathMark>()->tag);
      return true;
    });
    const std::string missing = std::string("no object at path \"") + c.path + "\"";
    int missingLogs = 0;
    // The comparison counts as 1 when the text is found, so this adds up the matching lines.
    for (const std::string& l : logs) missingLogs += l.find(missing) != std::string::npos;
    if (*c.moves == '\0') {
      EXPECT_TRUE(moved.empty());
      EXPECT_EQ(missingLogs, 1);
    } else {
      EXPECT_EQ(moved, std::vector<std::string>{c.moves});
      EXPECT_EQ(missingLogs, 0);
    }
    ASSERT_NE(engine.find("Rig"), nullptr);
    // Checked for found and missing paths alike: a track without a target must not stop the
    // player.
    EXPECT_TRUE(engine.find("Rig")->getComponent<AnimationPlayer>()->isPlaying());
  }
}

}  // namespace
}  // namespace sw
