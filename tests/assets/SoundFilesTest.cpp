// The shipped sound files, decoded the way the game decodes them (SDL_mixer on SDL's silent
// "dummy" device): each clip loads, keeps the length and loudness it was made with
// (scripts/make-sounds.py), every clip a scene or prefab names is there, and the clips that
// play looped meet themselves at the seam without a click.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlAudio.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";
constexpr int kRate = 22050;  // the rate the clips are made at, so nothing is resampled

// What make-sounds.py wrote before encoding: frames at 22.05 kHz, the RMS level of the 16-bit
// samples and the jump from the last sample to the first (a drop that starts at once has one).
struct Made {
  int frames;
  double rms;
  int seam;
};
const std::map<std::string, Made> kMade = {
    {"band_snap", {7056, 1879.0, 397}},
    {"bee_spray", {15434, 976.7, 148}},
    {"blood_draw", {12127, 1904.0, 293}},
    {"blood_drip", {3528, 1697.5, 3262}},
    {"bone_settle", {17199, 1374.9, 56}},
    {"bottle_fill", {18334, 1038.3, 658}},
    {"cap_pop", {1984, 2419.5, 934}},
    {"checkup_beep", {6615, 1609.4, 43}},
    {"checkup_heartbeat", {30870, 1407.5, 0}},
    {"checkup_pump", {22491, 1103.8, 0}},
    {"checkup_xray_hum", {35280, 2428.3, 0}},
    {"click", {1764, 1959.1, 18}},
    {"cream_squeeze", {6615, 2514.1, 748}},
    {"drill_buzz", {11025, 2021.9, 0}},
    {"drop_plip", {7717, 931.8, 2816}},
    {"ice_crunch", {11025, 1294.4, 0}},
    {"ice_rub", {13230, 1731.9, 814}},
    {"laser_hum", {22050, 2624.6, 584}},
    {"lens_shimmer", {17640, 1556.2, 0}},
    {"microscope_focus", {16978, 1717.5, 25}},
    {"mouth_aah", {19845, 2010.0, 134}},
    {"music_ward", {176400, 864.6, 22}},
    {"pebble_clink", {4189, 1148.6, 4}},
    {"not_there", {7056, 817.1, 8}},
    {"report_ready", {14773, 1686.6, 62}},
    {"shot_push", {7717, 2162.3, 988}},
    {"spray_hiss", {17640, 1666.5, 295}},
    {"swab_rub", {13230, 1180.4, 775}},
    {"tool_pick", {3969, 1848.8, 19}},
    {"tube_squish", {8820, 3031.6, 1102}},
    {"twinkle", {5952, 1499.4, 9}},
};

std::map<std::string, fs::path> soundFiles() {
  std::map<std::string, fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kAssets / "sounds"))
    if (e.is_regular_file() && e.path().extension() != ".md") files[e.path().stem().string()] = e.path();
  return files;
}

// Every AudioSource in the scenes and prefabs: clip -> whether any of them loops it.
std::map<std::string, bool> namedClips() {
  std::map<std::string, bool> clips;
  auto walk = [&](auto& self, const nlohmann::json& j) -> void {
    if (j.is_object() && j.value("class", "") == "AudioSource" && j.contains("clip")) {
      bool& loops = clips[j["clip"].get<std::string>()];
      loops = loops || j.value("loop", false);
    }
    if (j.is_structured())
      for (const auto& v : j) self(self, v);
  };
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& e : fs::recursive_directory_iterator(kAssets / folder))
      if (e.path().extension() == ".json") walk(walk, nlohmann::json::parse(std::ifstream(e.path())));
  return clips;
}

class SoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kRate || format != AUDIO_S16SYS || channels != 1)
      GTEST_SKIP() << "the dummy device did not take 22.05 kHz mono 16-bit";
  }
  void TearDown() override {
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The decoded samples, or empty when the file does not load.
  static std::vector<int16_t> decode(const fs::path& file) {
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c) {
      ADD_FAILURE() << file.filename() << ": " << Mix_GetError();
      return {};
    }
    std::vector<int16_t> samples(c->alen / sizeof(int16_t));
    std::memcpy(samples.data(), c->abuf, samples.size() * sizeof(int16_t));
    Mix_FreeChunk(c);
    return samples;
  }

 private:
  bool open_ = false;
};

TEST_F(SoundFilesTest, EveryClipDecodesToTheLengthAndLevelItWasMadeWith) {
  const auto files = soundFiles();
  for (const auto& [name, made] : kMade)
    EXPECT_TRUE(files.count(name)) << name << " is missing from assets/sounds";
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(file.filename().string());
    auto row = kMade.find(name);
    if (row == kMade.end()) {
      ADD_FAILURE() << "no row for this clip: add its frames and level to the table";
      continue;
    }
    const std::vector<int16_t> s = decode(file);
    if (s.empty()) continue;
    EXPECT_EQ(static_cast<int>(s.size()), row->second.frames) << "a clip of another length";
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    const double rms = std::sqrt(sum / double(s.size()));
    // The lossy codec shifts noisy clips by up to about a tenth.
    EXPECT_NEAR(rms / row->second.rms, 1.0, 0.2) << "level " << rms << ", made at " << row->second.rms;
  }
}

TEST_F(SoundFilesTest, LoopedClipsMeetThemselvesWithoutAClick) {
  const auto files = soundFiles();
  int looped = 0;
  for (const auto& [clip, loops] : namedClips()) {
    SCOPED_TRACE(clip);
    auto f = files.find(clip);
    ASSERT_NE(f, files.end()) << "a scene names a clip with no sound file";
    if (!loops) continue;
    ++looped;
    const std::vector<int16_t> s = decode(f->second);
    ASSERT_GT(s.size(), 1u);
    // At the seam the last sample is followed by the first: a jump larger than any step
    // inside the clip, and than the one it was made with, is heard as a click on every round.
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    const int made = kMade.count(clip) ? kMade.at(clip).seam : 0;
    EXPECT_LE(std::abs(s.front() - s.back()), std::max(largestStep, made + made / 10));
  }
  EXPECT_GT(looped, 0) << "the music and the tools' rubbing sounds loop";
}

// Through the game's own player: each clip is found by its name and plays without a complaint.
TEST(SoundFilesPlayTest, TheGamePlaysEveryShippedClip) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  sw::Engine engine;
  std::vector<std::string> lines;
  engine.trace().setSink([&](const std::string& line) { lines.push_back(line); });
  std::string error;
  auto audio = sw::sdl::SdlAudio::open(engine, error);
  if (!audio) GTEST_SKIP() << "no dummy sound device: " << error;
  audio->setFolder(kAssets / "sounds");
  uint32_t slot = 1;
  for (const auto& [name, file] : soundFiles()) {
    const sw::SlotId source{slot++, 1};
    audio->play(source, "Speaker", name, true, 1.0f);
    EXPECT_TRUE(audio->isPlaying(source)) << name;
  }
  for (const std::string& l : lines) EXPECT_EQ(l.find("sound:"), std::string::npos) << l;
}

}  // namespace
