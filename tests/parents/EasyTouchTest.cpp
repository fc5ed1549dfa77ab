// Easy touch: a treatment finished by taps alone (the stored easy-touch walkthrough, run as
// the game binary runs it), the same taps doing nothing of the kind without it, and the hit
// zones of a carried tool half as large again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/GameFixture.h"
#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"
#include "platform/components/BoxCollider.h"
#include "platform/input/PointerInput.h"
#include "scenes/EasyTouch.h"
#include "session/ParentsSettings.h"

namespace sw::testing {
namespace {

namespace fs = std::filesystem;

// Tests easy touch at two levels. The walkthrough test plays a stored script through the real game
// binary and judges the run by the events it prints, once with the setting on and once with it
// off. The fixture test loads the same scene inside the test process and measures one tool's
// collider before, during and after a press.
const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";
const fs::path kWalk = kAssets / "walkthroughs" / "easy-touch" / "BeeSting.txt";

// What one run left behind; code stays -1 until the program's exit code is copied in.
struct Played {
  int code = -1;
  std::string lastScene;
  int carries = 0;
  std::string err;
};

// Writes the script and an empty data folder under scratch, runs the game there and reads its
// output line by line. Callers pass a fresh scratch folder for each run, so nothing saved by one
// run reaches the next.
Played play(const std::string& script, const fs::path& scratch) {
  const fs::path file = scratch / "walk.txt";
  writeFile(file, script);
  const fs::path data = scratch / "data";
  fs::create_directories(data);
  const ProgramRun run = runProgram({SW_GAME_BINARY, "--headless", "--scene", "BeeSting", "--script", file.string(),
                                     "--assets", kAssets.string(), "--data-dir", data.string()},
                                    {}, scratch);
  Played p;
  p.code = run.code;
  p.err = run.err;
  std::istringstream in(run.out);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions turned off, a line that is not JSON gives a discarded value, which the
    // object check then skips.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    // Each scene event overwrites the one before, so the name left at the end is where the run
    // stopped.
    if (j.value("kind", "") == "scene") p.lastScene = j.value("name", "");
    if (j.value("kind", "") == "log" && j.value("text", "").starts_with("easy touch: carrying")) ++p.carries;
  }
  return p;
}

TEST(EasyTouchWalkthrough, FinishesATreatmentByTapsAloneAndNeedsEasyTouchForIt) {
  const std::string script = readFile(kWalk);
  ASSERT_FALSE(script.empty()) << kWalk;
  // Taps alone: no drag, no rub, and the pointer never moves while it is down.
  std::istringstream lines(script);
  std::string l;
  while (std::getline(lines, l)) {
    EXPECT_FALSE(l.starts_with("drag") || l.starts_with("rub") || l.starts_with("move")) << l;
  }
  struct Case {
    const char* name;
    int setting;
    bool finishes;
  };
  const Case cases[] = {{"easy touch on", 1, true}, {"easy touch off", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch("sw-easy");
    std::string s = script;
    const auto at = s.find("pref EasyTouch 1");
    ASSERT_NE(at, std::string::npos);
    // 16 is the length of "pref EasyTouch 1", so the whole command is swapped and the rest of the
    // script stays the same in both cases.
    s.replace(at, 16, "pref EasyTouch " + std::to_string(c.setting));
    const Played p = play(s, scratch.path());
    // Checks both ways: the run must reach GetWellShots with easy touch on, and must not end there
    // with it off. The exit code is only checked for the run that finishes.
    EXPECT_EQ(p.lastScene == "GetWellShots", c.finishes) << p.lastScene << "\n" << p.err;
    if (c.finishes) {
      EXPECT_EQ(p.code, 0) << p.err;
      EXPECT_EQ(p.carries, 12) << "every tool went by easy touch";
    } else {
      EXPECT_EQ(p.carries, 0);
    }
  }
}

class EasyTouchTest : public GameFixture {};

TEST_F(EasyTouchTest, ACarriedToolsHitZonesGrowByHalfAndComeBack) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    // Stored before the scene loads, so the scene starts with the setting already in place.
    store.setInt(parents::kEasyTouch, on ? 1 : 0);
    load("BeeSting");
    seconds(1.2);
    auto* box = at("BeeSpray").getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A copy, since box->size itself changes while the tool is held.
    const Vec3 before = box->size;
    // Pressed at the collider's centre in world space, so the touch lands on the tool whatever its
    // size.
    finger->down(box->worldBounds().center);
    step(2);
    EXPECT_FLOAT_EQ(box->size.x, on ? before.x * EasyTouch::kGrowth : before.x);
    EXPECT_FLOAT_EQ(box->size.y, on ? before.y * EasyTouch::kGrowth : before.y);
    finger->up();
    step(2);
    EXPECT_FLOAT_EQ(box->size.x, before.x) << "back to its size once let go";
  }
}

}  // namespace
}  // namespace sw::testing
