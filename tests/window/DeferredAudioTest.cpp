// The window's sound before and after its device opens: sounds started while the device is
// still closed (the menu music starts with its scene, before the first frame is shown) play
// once it opens; replaced and stopped ones do not; with no device the game runs on silently.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/DeferredAudio.h"
#include "platform/sdl/SdlAudio.h"

namespace sw::sdl {
namespace {

namespace fs = std::filesystem;
using sw::testing::writeWav;

const SlotId kMusic{1, 1}, kClick{2, 1}, kDrill{3, 1}, kLater{4, 1};

struct Fixture {
  Engine engine;
  std::vector<std::string> logs;
  int opens = 0;
  HeadlessAudio* device = nullptr;  // the stand-in device, once opened
  Fixture() {
    engine.trace().setSink([this](const std::string& line) {
      if (line.find("\"kind\":\"log\"") != std::string::npos) logs.push_back(line);
    });
  }
  DeferredAudio::OpenFn recorderDevice() {
    return [this](std::string&) -> std::unique_ptr<AudioBackend> {
      ++opens;
      auto d = std::make_unique<HeadlessAudio>();
      device = d.get();
      return d;
    };
  }
  DeferredAudio::OpenFn noDevice() {
    return [this](std::string& error) -> std::unique_ptr<AudioBackend> {
      ++opens;
      error = "no card";
      return nullptr;
    };
  }
};

// The game's requests before the device opens: music, a click, a drill replaced by another
// sound, a sound started and stopped again.
void earlyRequests(DeferredAudio& audio) {
  audio.play(kMusic, "Music", "menu_music", true, 0.8f);
  audio.play(kClick, "PlayButton", "click", false, 1.0f);
  audio.play(kDrill, "Drill", "drill_start", false, 1.0f);
  audio.play(kDrill, "Drill", "drill_loop", true, 0.5f);
  audio.play(kLater, "Bell", "bell", false, 1.0f);
  audio.stop(kLater);
}

TEST(DeferredAudioTest, SoundsAskedForBeforeTheOpenPlayOnTheDevice) {
  Fixture f;
  DeferredAudio audio(f.engine, f.recorderDevice());
  earlyRequests(audio);
  EXPECT_EQ(f.opens, 0) << "the device opened before it was asked to";
  EXPECT_TRUE(audio.isPlaying(kMusic));
  EXPECT_TRUE(audio.isPlaying(kDrill));
  EXPECT_FALSE(audio.isPlaying(kLater)) << "a stopped sound still reads as playing";

  ASSERT_TRUE(audio.openDevice());
  EXPECT_TRUE(audio.hasDevice());
  ASSERT_NE(f.device, nullptr);
  // Each source's last sound, in the order started; the replaced and the stopped ones never.
  struct Want {
    SlotId source;
    const char* object;
    const char* clip;
    bool loop;
    float volume;
  } want[] = {{kMusic, "Music", "menu_music", true, 0.8f},
              {kClick, "PlayButton", "click", false, 1.0f},
              {kDrill, "Drill", "drill_loop", true, 0.5f}};
  const auto& played = f.device->played();
  ASSERT_EQ(played.size(), std::size(want));
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].source, want[i].source) << i;
    EXPECT_EQ(played[i].object, want[i].object) << i;
    EXPECT_EQ(played[i].clip, want[i].clip) << i;
    EXPECT_EQ(played[i].loop, want[i].loop) << i;
    EXPECT_FLOAT_EQ(played[i].volume, want[i].volume) << i;
  }

  // From now on everything goes straight to the device; a second open changes nothing.
  audio.stop(kMusic);
  audio.play(kLater, "Bell", "bell", false, 1.0f);
  EXPECT_FALSE(f.device->isPlaying(kMusic));
  EXPECT_EQ(f.device->playingClip(kLater), "bell");
  EXPECT_TRUE(audio.isPlaying(kLater));
  EXPECT_TRUE(audio.openDevice());
  EXPECT_EQ(f.opens, 1);
  EXPECT_TRUE(f.logs.empty()) << f.logs.front();
}

TEST(DeferredAudioTest, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce) {
  Fixture f;
  // The silent recorder knows the clips of the game's sound folder, as in headless runs.
  sw::testing::TempDir root{"sw_window_silent_sounds"};
  fs::create_directories(root / "sounds");
  for (const char* clip : {"menu_music", "click", "drill_start", "drill_loop", "bell"})
    std::ofstream(root / "sounds" / (std::string(clip) + ".wav")) << "x";
  f.engine.scenes().setAssetRoot(root);
  f.logs.clear();  // the folder has no scenes; only the sound lines matter here
  DeferredAudio audio(f.engine, f.noDevice());
  earlyRequests(audio);
  EXPECT_FALSE(audio.openDevice());
  EXPECT_FALSE(audio.openDevice());
  EXPECT_EQ(f.opens, 1) << "the device is looked for again";
  ASSERT_EQ(f.logs.size(), 1u);
  EXPECT_NE(f.logs[0].find("no sound device (no card)"), std::string::npos) << f.logs[0];

  // The silent recorder took over what was playing and reads as headless runs do.
  EXPECT_TRUE(audio.isPlaying(kMusic));
  EXPECT_TRUE(audio.isPlaying(kDrill));
  EXPECT_FALSE(audio.isPlaying(kLater));
  audio.stop(kMusic);
  audio.play(kLater, "Bell", "bell", false, 1.0f);
  EXPECT_FALSE(audio.isPlaying(kMusic));
  EXPECT_TRUE(audio.isPlaying(kLater));
}

TEST(DeferredAudioTest, MusicStartedBeforeTheMixerOpensPlaysOnIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Fixture f;
  sw::testing::TempDir folder{"sw_window_deferred_sounds"};
  writeWav(folder / "music.wav", 3.0);
  SdlAudio* mixer = nullptr;
  DeferredAudio audio(f.engine, [&](std::string& error) -> std::unique_ptr<AudioBackend> {
    auto a = SdlAudio::open(f.engine, error);
    if (a) a->setFolder(folder);
    mixer = a.get();
    return a;
  });
  audio.play(kMusic, "Music", "music", true, 1.0f);
  if (!audio.openDevice()) GTEST_SKIP() << "no dummy sound device";
  ASSERT_NE(mixer, nullptr);
  // The mixer plays in real time on its own thread; a looping sound is playing at once.
  EXPECT_TRUE(mixer->isPlaying(kMusic));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(audio.isPlaying(kMusic));
  audio.stop(kMusic);
  EXPECT_FALSE(mixer->isPlaying(kMusic));
}

}  // namespace
}  // namespace sw::sdl
