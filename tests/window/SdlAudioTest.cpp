// The SDL mixer backend on SDL's silent "dummy" device: each audio source has its own
// channel, a source's new sound replaces its old one, looping sounds keep playing, short ones
// end, unknown clips log one line and play nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <SDL.h>

#include "WindowTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/sdl/SdlAudio.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;
using sw::testing::writeWav;

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(folder / "tools");
    writeWav(folder / "tick.wav", 0.05);
    writeWav(folder / "tools" / "music.wav", 3.0);  // sub-folders are only for tidiness
    engine.trace().setSink([this](const std::string& line) { lines.push_back(line); });
    std::string error;
    audio = SdlAudio::open(engine, error);
    if (!audio) GTEST_SKIP() << "no dummy sound device: " << error;
    audio->setFolder(folder);
  }
  void TearDown() override { audio.reset(); }

  // Waits (up to two seconds) until `done` holds; sounds play in real time.
  template <class F>
  bool eventually(F done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  }

  Engine engine;
  sw::testing::TempDir folder{"sw_window_sounds"};
  std::vector<std::string> lines;
  std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, SourcesPlayOnTheirOwnChannels) {
  const SlotId a{1, 1}, b{2, 1};
  audio->play(a, "MusicBox", "music", true, 1.0f);
  audio->play(b, "Drill", "music", false, 0.5f);
  EXPECT_TRUE(audio->isPlaying(a));
  EXPECT_TRUE(audio->isPlaying(b));
  audio->stop(a);
  EXPECT_FALSE(audio->isPlaying(a));
  EXPECT_TRUE(audio->isPlaying(b)) << "stopping one source leaves the other";
  audio->play(b, "Drill", "tick", false, 1.0f);  // replaces b's long sound
  EXPECT_TRUE(eventually([&] { return !audio->isPlaying(b); })) << "the short sound ended";
}

TEST_F(SdlAudioTest, LoopingSoundsOutliveTheirLength) {
  const SlotId once{1, 1}, looped{2, 1};
  audio->play(once, "A", "tick", false, 1.0f);
  audio->play(looped, "B", "tick", true, 1.0f);
  EXPECT_TRUE(eventually([&] { return !audio->isPlaying(once); }));
  EXPECT_TRUE(audio->isPlaying(looped));
}

TEST_F(SdlAudioTest, MoreSourcesThanChannelsAllPlay) {
  std::vector<SlotId> sources;
  for (uint32_t i = 1; i <= 40; ++i) {
    sources.push_back({i, 1});
    audio->play(sources.back(), "S", "music", true, 1.0f);
  }
  for (const SlotId& s : sources) EXPECT_TRUE(audio->isPlaying(s)) << s.index;
  audio->stop(sources[3]);
  EXPECT_FALSE(audio->isPlaying(sources[3]));
  EXPECT_TRUE(audio->isPlaying(sources[4]));
}

TEST_F(SdlAudioTest, UnknownClipsLogOnceAndPlayNothing) {
  const SlotId a{1, 1};
  audio->play(a, "A", "music", true, 1.0f);
  audio->play(a, "A", "no_such_clip", true, 1.0f);
  audio->play(a, "A", "no_such_clip", true, 1.0f);
  EXPECT_FALSE(audio->isPlaying(a)) << "the new clip replaced the old one, and it plays nothing";
  int mentions = 0;
  for (const std::string& l : lines) mentions += l.find("no_such_clip") != std::string::npos ? 1 : 0;
  EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace sw::sdl
