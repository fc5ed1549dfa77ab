// The parents' corner on the real scenes: reached from the menu only through the grown-up
// check, its volumes kept across runs and apart from the menu's mute, the daily play-time
// limit on a fixed clock, and starting again after two yeses.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/VolumeMixer.h"
#include "platform/components/AudioSource.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "session/GameManager.h"
#include "session/ParentsSettings.h"
#include "session/PlayTimeLimit.h"
#include "session/Prefs.h"
#include "session/VolumeControl.h"

namespace sw::testing {
namespace {

// Noon on a fixed day, so that a few hours either way stay on the same local date.
constexpr std::time_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC
// Moves the fixed clock to the same hour of a neighbouring date, so kNoon - kDay is noon of the
// day before.
constexpr std::time_t kDay = 24 * 3600;

// Runs the scenes with an audio device that records what is played and a clock that stands still
// until a test changes `now`. Play time passes through steps and seconds(), and the date changes
// through `now`, so a test can move one without the other.
class ParentsCornerTest : public GameFixture {
 protected:
  // The base SetUp comes first because both hooks are set on the engine. They have to be set again
  // for each run, which is why restart() and fresh() go through here. The lambda reads `now` at
  // the moment it is called, so a later change of the date needs no new hook.
  void SetUp() override {
    GameFixture::SetUp();
    engine->services().audio = &audio;
    parents::clock(*engine).now = [this] { return now; };
  }
  // The same data folder, a new run of the game.
  void restart() {
    // The recorder belongs to the fixture and outlives the run, so its list is cleared between the
    // two runs. Without that, sounds of the old run could pass for those of the new one.
    TearDown();
    audio.clear();
    SetUp();
  }
  // Like restart(), but the stored settings are deleted while no run is up, so the next one begins
  // with nothing saved. `now` is left as it is.
  void fresh() {
    TearDown();
    std::filesystem::remove(dir / "settings.db");
    audio.clear();
    SetUp();
  }
  std::string scene() const { return engine->scenes().currentName(); }
  // The active object of that name (the corner's two questions share their buttons' names).
  GameObject& activeNamed(const std::string& name) {
    GameObject* found = nullptr;
    // The callback asks for more objects only while nothing is found, so the first active match is
    // the one returned.
    engine->forEachObject([&](GameObject& o) {
      if (o.activeInHierarchy() && o.name() == name) found = &o;
      return found == nullptr;
    });
    // The result is a reference, so a missing object has to end the test here; there is no null to
    // hand back.
    if (!found) throw MissingReference("test: no active " + name);
    return *found;
  }
  void tapActive(const std::string& name) {
    finger->tap(activeNamed(name));
    step();
  }
  bool resting() { return PlayTimeLimit::resting(*engine); }
  // Null when the rules object or its VolumeControl is absent, so tests assert on it before use.
  // It is looked up at each call because a restart leaves an older pointer stale.
  const VolumeMixer* mixer() {
    GameObject* rules = engine->find(parents::kRulesObject);
    return rules && rules->getComponent<VolumeControl>() ? rules->getComponent<VolumeControl>()->mixer() : nullptr;
  }

  HeadlessAudio audio;
  std::time_t now = kNoon;
};

TEST_F(ParentsCornerTest, TheMenusParentsButtonOpensTheCornerOnlyForTheRightAnswer) {
  struct Case {
    const char* name;
    int answer;  // 1 right, 0 wrong, -1 closed
    const char* endsIn;
  };
  const Case cases[] = {{"right answer", 1, "ParentsCorner"}, {"wrong answer", 0, "MainMenu"}, {"closed", -1, "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    load("MainMenu");
    tap("ParentsButton");
    ASSERT_NE(ParentalGate::open(*engine), nullptr) << "the button asks a grown-up first";
    EXPECT_EQ(events().back(), "ParentsCorner_Clicked");
    // 1 and 0 both answer the gate, rightly or wrongly; -1 gives no answer and closes it with the
    // back key.
    if (c.answer >= 0) answerGate(c.answer == 1);
    else pressBack();
    step(3);
    EXPECT_EQ(scene(), c.endsIn);
  }
  // From the corner the back key leads back to the menu.
  load("ParentsCorner");
  pressBack();
  step(2);
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ParentsCornerTest, VolumesAreStoredKeptAcrossRunsAndApartFromTheMute) {
  load("ParentsCorner");
  // Both volumes start at 10 in an empty store. Three taps leave the music at 7, shown as "7 / 10"
  // and mixed at 0.7. Twelve taps on the sound stop at 0, and the one up makes 1; without the stop
  // the count would be 10 - 12 + 1 = -1.
  for (int i = 0; i < 3; ++i) tap("MusicDown");
  for (int i = 0; i < 12; ++i) tap("SoundDown");
  tap("SoundUp");
  EXPECT_EQ(store.getInt(parents::kMusicVolume, -1), 7);
  EXPECT_EQ(store.getInt(parents::kSoundVolume, -1), 1) << "down to 0 and no further, then one up";
  EXPECT_EQ(at("MusicValue").getComponent<TextMesh>()->text, "7 / 10");
  ASSERT_NE(mixer(), nullptr);
  EXPECT_FLOAT_EQ(mixer()->musicVolume(), 0.7f);

  restart();
  load("MainMenu");
  ASSERT_NE(mixer(), nullptr);
  EXPECT_FLOAT_EQ(mixer()->musicVolume(), 0.7f) << "a new run keeps the volumes";
  EXPECT_FLOAT_EQ(mixer()->soundVolume(), 0.1f);
  // Tapping MusicOnButton switches the mute on, so MusicOffButton is the tap that brings the music
  // back and makes it the last sound played.
  tap("MusicOnButton");
  EXPECT_TRUE(session().Mute);
  EXPECT_EQ(store.getInt(parents::kMusicVolume, -1), 7) << "the mute leaves the volume alone";
  tap("MusicOffButton");
  const auto* source = at("Music").getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_FALSE(audio.played().empty());
  const auto& last = audio.played().back();
  EXPECT_EQ(last.object, "Music");
  // The two volumes multiply: a source with a volume of 0.5 of its own would play at 0.35.
  EXPECT_NEAR(last.volume, 0.7f * source->volume, 1e-4f) << "the music plays at the parents' share of its own volume";
}

TEST_F(ParentsCornerTest, ThePlayTimeLimitCountsTodayAndRestsAfterTheTreatment) {
  struct Case {
    const char* name;
    int limit;
    std::time_t storedDay;  // the day the stored count belongs to
    int storedSeconds;
    const char* scene;
    bool restsThere;
  };
  // Limits are in minutes and counts in seconds, so 15 means 900. After the two seconds played
  // below, 899 has passed 900 while 800 is at 802, and 1500 stays under the 1800 of a 30-minute
  // limit. The MouthCare case must stay last, because the checks after the loop go on from its
  // used-up treatment.
  const Case cases[] = {
      {"no limit", 0, kNoon, 5000, "MainMenu", false},
      {"time left today", 15, kNoon, 800, "MainMenu", false},
      {"used up at a menu", 15, kNoon, 899, "MainMenu", true},
      {"yesterday's play does not count", 15, kNoon - kDay, 5000, "MainMenu", false},
      {"a longer limit", 30, kNoon, 1500, "StageSelection", false},
      {"used up in a treatment: it finishes first", 15, kNoon, 899, "MouthCare", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    store.setInt(parents::kPlayLimit, c.limit);
    store.setInt(parents::kPlayDay, parents::dayOf(c.storedDay));
    store.setInt(parents::kPlaySeconds, c.storedSeconds);
    load(c.scene);
    seconds(2);
    EXPECT_EQ(resting(), c.restsThere);
  }
  // The treatment ends: the rest screen comes at the next scene, over it, and stays.
  load("Last");
  step(2);
  EXPECT_TRUE(resting());
  EXPECT_TRUE(logged("play time: the day's 15 minutes are used"));
  EXPECT_GE(store.getInt(parents::kPlaySeconds, 0), 900) << "the count is stored when the time is up";
  load("MainMenu");
  step(2);
  EXPECT_TRUE(resting()) << "a new scene does not end the rest";
  tap("PlayButton");
  EXPECT_EQ(scene(), "MainMenu") << "nothing behind the rest screen can be pressed";
  pressBack();
  EXPECT_TRUE(resting()) << "nor does the back key";
  // The back key may have brought up the grown-up check. Cancelling it gives no right answer, so
  // the rest must still hold afterwards.
  if (ParentalGate::open(*engine)) ParentalGate::open(*engine)->Cancel();
  step();
  // A minute of play passes while the clock stays at noon, so waiting on the same date does not
  // end the rest.
  seconds(60);
  EXPECT_TRUE(resting());
  // The next day it goes by itself.
  now += kDay;
  step(2);
  EXPECT_FALSE(resting());
  EXPECT_EQ(store.getInt(parents::kPlaySeconds, -1), 0);
}

TEST_F(ParentsCornerTest, AGrownUpCanGiveANewSpellOfPlayToday) {
  // 950 is already past the 900 seconds of the limit, so the rest begins on loading. The right
  // answer comes last because the checks after the loop need the new spell it gives.
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right answer" : "wrong answer");
    fresh();
    store.setInt(parents::kPlayLimit, 15);
    store.setInt(parents::kPlayDay, parents::dayOf(now));
    store.setInt(parents::kPlaySeconds, 950);
    load("MainMenu");
    step(2);
    ASSERT_TRUE(resting());
    tap("RestGrownUp");
    ASSERT_NE(ParentalGate::open(*engine), nullptr);
    answerGate(right);
    step(2);
    EXPECT_EQ(resting(), !right);
    EXPECT_EQ(store.getInt(parents::kPlaySeconds, -1), right ? 0 : 950);
  }
  // A new spell is a whole limit again.
  seconds(14 * 60);
  EXPECT_FALSE(resting());
  // 840 seconds were still inside the limit; 61 more make at least 901, which is past 900.
  seconds(61);
  EXPECT_TRUE(resting());
}

TEST_F(ParentsCornerTest, StartAgainRemovesAllProgressAfterTwoYesesAndKeepsTheParentsChoices) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;  // taps on the questions' buttons
    bool reset;
  };
  // The case that resets must stay last, since the checks after the loop look at the store it
  // leaves.
  const Case cases[] = {
      {"no at once", {"BackNo"}, false},
      {"yes, then no", {"BackYes", "BackNo"}, false},
      {"yes, then the back key", {"BackYes", "back"}, false},
      {"yes, yes", {"BackYes", "BackYes"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    store.setInt(prefs::kLevelAchieved, 9);
    store.setInt(prefs::kTargetLevel, 12);
    store.setInt(prefs::kGameComplete, 1);
    store.setString(prefs::kSavedName, "Mila");
    store.setInt(prefs::kSavedAvatar, 3);
    store.setInt(prefs::kMouth, 1);
    store.setInt(prefs::kFoot, 1);
    store.setInt(prefs::kLeg, 1);
    store.setInt(parents::kMusicVolume, 4);
    store.setInt(parents::kPlayLimit, 30);
    store.setInt(parents::kEasyTouch, 1);
    load("ParentsCorner");
    tap("StartAgainButton");
    // The button is looked up again for each answer, so a second BackYes lands on the second
    // question.
    for (const std::string& a : c.answers) {
      if (a == "back") pressBack();
      else tapActive(a);
    }
    EXPECT_EQ(scene(), "ParentsCorner") << "the questions close, the corner stays";
    // The keys are checked before the menu is loaded, because that load stores kLevelAchieved
    // again, as seen below.
    for (std::string_view key : {prefs::kLevelAchieved, prefs::kTargetLevel, prefs::kGameComplete, prefs::kSavedName,
                                 prefs::kSavedAvatar, prefs::kMouth, prefs::kFoot, prefs::kLeg})
      EXPECT_EQ(store.hasKey(key), !c.reset) << key;
    EXPECT_EQ(store.getInt(parents::kMusicVolume, -1), 4);
    EXPECT_EQ(store.getInt(parents::kPlayLimit, -1), 30);
    EXPECT_EQ(store.getInt(parents::kEasyTouch, -1), 1);
    EXPECT_EQ(at("ResetDone").activeInHierarchy(), c.reset);
  }
  // After the reset the game starts from the beginning.
  load("MainMenu");
  // The fallback is 0, so a 1 can only come from a value stored anew.
  EXPECT_EQ(store.getInt(prefs::kLevelAchieved, 0), 1) << "the rank starts again at its first level";
  EXPECT_EQ(store.getString(prefs::kSavedName, "?"), "?");
}

}  // namespace
}  // namespace sw::testing
