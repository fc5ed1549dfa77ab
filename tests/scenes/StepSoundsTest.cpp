// Every step that ends is heard: each walkthrough played in-process, and the sounds of its
// steps' ends counted in its trace. Exact counts: a step that sounds twice, or a watcher that
// sounds as the scene starts, is as wrong as one that stays silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "../support/PlayWalkthrough.h"
#include "platform/core/Engine.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

struct Heard {
  const char* object;
  const char* clip;
  int times;
};

struct SoundCase {
  const char* scene;
  std::vector<Heard> heard;
};

const SoundCase kCases[] = {
    {"EyeCare",
     {{"IceBag", "ice_crunch", 3},  // the first touch, then each bump but the last (its stars)
      {"Laser", "cap_pop", 4},      // each germ
      {"LaserM", "cap_pop", 4}}},
    {"FootSurgery", {{"Tweezers", "tool_pick", 3}, {"Tray", "pebble_clink", 3}, {"Hole0", "twinkle", 1}, {"Hole1", "twinkle", 1}}},
    {"HipCleaning",
     {{"Retractor", "twinkle", 1},
      {"Tweezers", "tool_pick", 3},
      {"Tray", "pebble_clink", 3},
      {"Tweezers", "twinkle", 1},  // the chips are all in the tray
      {"Hole0", "twinkle", 1},
      {"Hole1", "twinkle", 1}}},
    {"MouthCare", {{"Tweezers", "tool_pick", 3}}},
    {"BeeSting", {{"AntisepticBottle", "cap_pop", 1}, {"AppliedStripB", "band_snap", 1}, {"AppliedStripC", "band_snap", 1}}},
    {"FootCleaningScene", {{"Mud", "twinkle", 1}}},
    {"CheckUpScene",
     {{"BpMachine", "twinkle", 1}, {"PickerWithGel", "twinkle", 1}, {"XrayScreen", "pebble_clink", 1}}},
    {"BloodTest", {{"BloodBottle", "cap_pop", 1}}},
};

class StepSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(StepSounds, EveryStepsEndIsHeardOnce) {
  const SoundCase& c = GetParam();
  const std::vector<std::string> lines = testing::playWalkthrough(c.scene);
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("\"kind\":\"error\""), std::string::npos) << l;
    EXPECT_EQ(l.find("StepSound on"), std::string::npos) << l;
  }
  for (const Heard& h : c.heard) {
    const std::string want = std::string("\"kind\":\"sound\",\"object\":\"") + h.object + "\",\"clip\":\"" + h.clip + "\"";
    int times = 0;
    for (const std::string& l : lines) times += l.find(want) != std::string::npos;
    EXPECT_EQ(times, h.times) << h.object << " " << h.clip;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTreatment, StepSounds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoundCase>& i) { return std::string(i.param.scene); });

}  // namespace
}  // namespace sw
