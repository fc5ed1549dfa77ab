// The hip surgery as a new player played it: the last bone chip let go away from the tray.
// The chip must not ride off with the tweezers: it goes back where it lay, its arrow shows
// again, the tweezers rest wholly on screen, and the surgery can still be finished.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource = SW_SOURCE_DIR;

/// The `state` lines of a run, by target, the last one of each kept.
json states(const std::string& out) {
  json byTarget = json::object();
  std::istringstream in(out);
  std::string l;
  while (std::getline(in, l)) {
    const json j = json::parse(l);
    if (j["kind"] == "state") byTarget[j["target"].get<std::string>()] = j;
  }
  return byTarget;
}

class HipChipDrop : public ::testing::Test {
 protected:
  testing::ProgramRun play(const std::string& tail) {
    const fs::path file = dir_ / "script.txt";
    testing::writeFile(file, testing::readFile(kSource / "tests/scenes/repro/hip-chip-drop.txt") + tail);
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    auto run = testing::runProgram({SW_GAME_BINARY, "--headless", "--script", file.string(), "--assets",
                                    (kSource / "assets").string(), "--data-dir", data.string()},
                                   {}, dir_);
    EXPECT_TRUE(run.started) << run.err;
    EXPECT_EQ(run.code, 0) << run.err << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
    EXPECT_EQ(run.out.find("\"kind\":\"error\""), std::string::npos) << run.out;
    return run;
  }
  testing::TempDir dir_{"sw-hip-chip"};
};

TEST_F(HipChipDrop, TheChipGoesBackWithItsArrowAndTheTweezersRestOnScreen) {
  const auto run = play("dump BoneChips/2\ndump Hints/9\ndump Tweezers\ndump Tweezers/0\n");
  const json s = states(run.out);
  ASSERT_TRUE(s.contains("BoneChips/2")) << run.out;
  EXPECT_TRUE(s["BoneChips/2"]["active"]) << "the chip lies in the thigh again";
  EXPECT_TRUE(s["Hints/9"]["active"]) << "its arrow points at it";
  EXPECT_FALSE(s["Tweezers/0"]["active"]) << "the tweezers hold nothing";
  // The tweezers' picture is 3.6 x 0.9 units at a picture scale of 0.65: lying flat at their
  // home, all of it is inside the 9-unit-high screen.
  const json& t = s["Tweezers"];
  const float y = t["position"][1], angle = t["rotation"], scale = t["scale"][0];
  const float halfHeight = 0.5f * 0.65f * scale * (std::abs(std::sin(angle * 3.14159265f / 180)) * 3.6f +
                                                    std::abs(std::cos(angle * 3.14159265f / 180)) * 0.9f);
  EXPECT_GT(y - halfHeight, -4.5f) << "tweezers at y " << y << ", turned " << angle;
}

TEST_F(HipChipDrop, TheSurgeryGoesOnAfterTheChipIsTakenAgain) {
  // Pick the tweezers up again (their tip is 1 left of the finger), take the chip, lay it
  // in the tray: the tweezers and the tray go, and the bone opener comes in.
  const auto run = play(
      "down 0 -4.11\nframes 15\nmove 0.2 -2\nmove 0.4 -1.42\nframes 2\nmove 0 -2.5\nmove -0.8 -3\nframes 2\nup\n"
      "wait 1\ndump BoneOpener\n");
  const json s = states(run.out);
  ASSERT_TRUE(s.contains("BoneOpener")) << run.out;
  EXPECT_TRUE(s["BoneOpener"]["active"]);
  EXPECT_NEAR(s["BoneOpener"]["position"][0].get<float>(), 0, 1e-3) << "slid in to its home";
}

}  // namespace
}  // namespace sw
