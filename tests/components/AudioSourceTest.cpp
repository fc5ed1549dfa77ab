/*
 * Checks when an audio source starts, stops and restarts its clip, and what a play leaves behind.
 * The fixture puts a HeadlessAudio behind the engine's audio service, so a play can be read in two
 * places: the backend's list of played sounds, and the trace lines of kind "sound". Sources are
 * built through addSource, which fills in the fields before the component wakes, because the play
 * on enable already depends on them. The closing test drives the backend by itself, with a
 * temporary directory of clip files.
 */
#include "platform/components/AudioSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/scene/SceneLoader.h"

namespace sw {
namespace {

using nlohmann::json;

class AudioSourceTest : public testing::EngineWorld {
 protected:
  void SetUp() override { engine.services().audio = &audio; }

  // A source set up before it wakes, as a scene would have it.
  AudioSource& addSource(GameObject& o, const std::string& clip, bool playOnAwake = true, bool loop = false) {
    // The fields go in through the setup callback. Assigned after add() returns, clip and
    // playOnAwake would come too late for the play that happens on enable.
    return add<AudioSource>(o, [&](AudioSource& s) {
      s.clip.name = clip;
      s.playOnAwake = playOnAwake;
      s.loop = loop;
    });
  }
  std::vector<json> lines(const std::string& kind) const { return trace.lines(kind); }

  // The engine holds only a pointer to this backend; tests compare its records with what the
  // source itself reports.
  HeadlessAudio audio;
};

TEST_F(AudioSourceTest, PlaysOnEnableOnlyWhenAskedAndWithAClip) {
  struct Case {
    const char* name;
    const char* clip;
    bool playOnAwake;
    bool plays;
  };
  const Case cases[] = {
      {"play on enable", "theme", true, true},
      {"play on enable off", "theme", false, false},
      {"no clip", "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The backend and the trace outlive each row's object, so both are emptied here; otherwise the
    // counts of 0 or 1 below would include earlier rows.
    audio.clear();
    trace.clear();
    GameObject& o = engine.createObject("Music");
    auto& s = addSource(o, c.clip, c.playOnAwake);
    EXPECT_EQ(s.isPlaying(), c.plays);
    EXPECT_EQ(audio.played().size(), c.plays ? 1u : 0u);
    EXPECT_EQ(lines("sound").size(), c.plays ? 1u : 0u);
    EXPECT_TRUE(lines("log").empty());  // enabling without a clip is not a fault
    engine.destroy(o);
  }
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingStartsAgain) {
  struct Switch {
    const char* name;
    std::function<void(AudioSource&, bool)> set;
  };
  // Two ways to switch a source off, by its own enabled flag and by its object's active flag,
  // which must behave alike.
  const Switch switches[] = {
      {"component", [](AudioSource& s, bool on) { s.setEnabled(on); }},
      {"object", [](AudioSource& s, bool on) { s.gameObject().setActive(on); }},
  };
  for (const auto& sw : switches) {
    SCOPED_TRACE(sw.name);
    audio.clear();
    GameObject& o = engine.createObject("Tool");
    auto& s = addSource(o, "rub", true, true);
    ASSERT_TRUE(s.isPlaying());
    sw.set(s, false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.playingCount(), 0);
    sw.set(s, true);
    EXPECT_TRUE(s.isPlaying());
    // One play from waking and one from being switched on again. The clear() above keeps the first
    // row's two plays out of the second row's count.
    EXPECT_EQ(audio.played().size(), 2u);
    engine.destroy(o);
    EXPECT_EQ(audio.playingCount(), 0);  // destroying it stops it too
  }
}

TEST_F(AudioSourceTest, EachPlayIsOneSoundTraceLine) {
  GameObject& o = engine.createObject("TempGauge");
  // Play on awake is off, so both sound lines below come from the explicit play() calls.
  auto& s = addSource(o, "beep", false);
  s.play();
  s.play();  // from the start again
  ASSERT_EQ(lines("sound").size(), 2u);
  for (const auto& line : trace.raw()) {
    // Parsed as ordered_json because plain json sorts its keys by name, and the order in which the
    // keys were written is part of what is compared below.
    const auto j = nlohmann::ordered_json::parse(line);
    if (j["kind"] != "sound") continue;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "frame", "kind", "object", "clip"})) << line;
    EXPECT_EQ(j["object"], "TempGauge");
    EXPECT_EQ(j["clip"], "beep");
  }
  EXPECT_EQ(audio.played().size(), 2u);
  EXPECT_EQ(audio.playingCount(), 1);  // the second play replaced the first
}

TEST_F(AudioSourceTest, PlayReplacesTheClipOfThatSourceOnly) {
  GameObject& a = engine.createObject("A");
  GameObject& b = engine.createObject("B");
  // Neither source plays on waking, so the backend holds nothing for them until the calls below.
  // It files each sound under the source's id, which is how the two stay apart.
  auto& sa = addSource(a, "one", false);
  auto& sb = addSource(b, "two", false);
  sa.play();
  sb.play();
  sa.setClip("three");
  EXPECT_EQ(audio.playingClip(sa.id()), "one");  // a new clip waits for the next play
  sa.play();
  EXPECT_EQ(audio.playingClip(sa.id()), "three");
  EXPECT_EQ(audio.playingClip(sb.id()), "two");
  sb.stop();
  EXPECT_FALSE(sb.isPlaying());
  EXPECT_TRUE(sa.isPlaying());
}

TEST_F(AudioSourceTest, VolumeLoopAndMuteReachTheBackend) {
  struct Case {
    float volume;
    bool mute;
    float heard;
  };
  // The backend gets the volume held to the range 0 to 1: 1.5 arrives as 1.0 and -1 as 0. Mute
  // wins over the volume, so 0.8 muted arrives as 0.
  const Case cases[] = {{0.5f, false, 0.5f}, {1.5f, false, 1.0f}, {-1.0f, false, 0.0f}, {0.8f, true, 0.0f}};
  GameObject& o = engine.createObject("Drill");
  auto& s = addSource(o, "drill", false, true);
  for (const auto& c : cases) {
    // The fields are written directly on a source shared by all rows, and the play() that follows
    // carries the new values to the backend.
    s.volume = c.volume;
    s.mute = c.mute;
    s.play();
    // Stops the test here if nothing was played, since back() on an empty list is undefined.
    ASSERT_FALSE(audio.played().empty());
    EXPECT_FLOAT_EQ(audio.played().back().volume, c.heard);
    EXPECT_TRUE(audio.played().back().loop);
    EXPECT_TRUE(s.isPlaying());  // muted still counts as playing
  }
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlay) {
  GameObject& o = engine.createObject("Bone");
  auto& s = addSource(o, "crack", false);
  s.setEnabled(false);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(lines("sound").empty());
  // An explicit play() on a disabled source is answered with one log line naming the object,
  // unlike enabling without a clip, which stays silent.
  ASSERT_EQ(lines("log").size(), 1u);
  EXPECT_NE(lines("log")[0]["text"].get<std::string>().find("\"Bone\""), std::string::npos);
}

TEST_F(AudioSourceTest, WithoutBackendTheTraceStillShowsAndNothingBreaks) {
  // Taken away before the source is created, so even its first play, on waking, finds no backend.
  engine.services().audio = nullptr;
  GameObject& o = engine.createObject("Music");
  auto& s = addSource(o, "theme", true, true);
  EXPECT_FALSE(s.isPlaying());
  s.stop();
  s.setEnabled(false);
  s.setEnabled(true);
  // One line from waking and one from enabling again: the trace records a play even when no
  // backend can sound it, while isPlaying() stays false.
  EXPECT_EQ(lines("sound").size(), 2u);
}

TEST_F(AudioSourceTest, SceneDataSetsTheFields) {
  const testing::TempDir noPrefabs("sw-no-prefabs");
  SceneLoader loader(engine, noPrefabs.path());
  const json doc = SceneLoader::parseText(R"({"objects": [{"name": "Music", "survives": true, "components": [
      {"class": "AudioSource", "clip": "theme", "loop": true, "volume": 0.6}]}]})",
                                          "Menu.json");
  // Staging builds the objects and awaken() wakes them. The scene text leaves playOnAwake out, so
  // the single play checked next also shows that it is on by default.
  loader.awaken(loader.stageScene(doc, "Menu.json"));
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].object, "Music");
  EXPECT_EQ(audio.played()[0].clip, "theme");
  EXPECT_TRUE(audio.played()[0].loop);
  EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.6f);

  const json bad = SceneLoader::parseText(R"({"objects": [{"name": "M", "components": [
      {"class": "AudioSource", "clip": 3}]}]})",
                                          "Bad.json");
  // A number where the clip name belongs is refused while staging, before any object of that scene
  // is awakened.
  EXPECT_THROW(loader.stageScene(bad, "Bad.json"), DataError);
}

TEST(HeadlessAudioTest, UnknownClipsAreLoggedOncePlayNothingAndEndTheOldSound) {
  const testing::TempDir dir("sw-sounds");
  // Four bytes are enough here: the play of "pop" below succeeds with them, so the backend does
  // not need a complete wave file.
  std::ofstream(dir / "pop.wav") << "RIFF";
  std::vector<std::string> log;
  HeadlessAudio audio(dir, [&](std::string_view l) { log.emplace_back(l); });
  const SlotId src{3, 1};
  audio.play(src, "Balloon", "pop", false, 1);
  EXPECT_EQ(audio.playingClip(src), "pop");
  audio.play(src, "Balloon", "missing", false, 1);
  audio.play(src, "Balloon", "missing", false, 1);
  // Although pop.wav exists, a name that climbs out of the directory counts as unknown and gets
  // its own log line.
  audio.play(src, "Balloon", "../pop", false, 1);
  EXPECT_FALSE(audio.isPlaying(src));
  EXPECT_EQ(audio.played().size(), 1u);
  // Three failed plays give two lines: "missing" is logged on its first try only, and "../pop"
  // once. The first failed play had already ended "pop".
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("\"missing\""), std::string::npos);
}

}  // namespace
}  // namespace sw
