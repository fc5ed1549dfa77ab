// The session object as the test script's `session FIELD VALUE` reaches it: every field by its
// name, each one mapped to its own member with its own type; one session per engine, and a
// fresh one all defaults.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/headless/SessionFields.h"
#include "session/GameManager.h"

namespace sw {
namespace {

using nlohmann::json;

// Each name with a value unlike the one a fresh session holds.
const std::vector<std::pair<std::string, json>> kChanged = {
    {"characterID", 1},       {"ToolCounter", 4},     {"injection_Counter", 9}, {"stageSelected", 6},
    {"point", -3},            {"showRatePopUpInteger", 5}, {"Cotton", true},    {"isMute", true},
    {"NurseRoom_Flag", true}, {"DoctorRoom_Flag", true},   {"showAd", true},    {"Mute", true},
    {"injectionAdvised", true},
};

// Works in two passes. The first sets one field at a time and looks for side effects on the
// others; the second sets them all and reads the members directly, which would catch two names of
// one type mapped to each other's member, something the first pass cannot see.
TEST(SessionStateTest, EveryFieldIsSettableByNameAndOnlyItsOwnMemberChanges) {
  Engine engine;
  GameManager& s = GameManager::Instance(engine);
  EXPECT_EQ(&s, &GameManager::Instance(engine)) << "one session for the engine";
  SessionFields& fields = SessionFields::instance();
  std::map<std::string, json> before;
  for (const auto& [name, value] : kChanged) {
    // Asserted before the dereference below, so an unknown name ends the test instead of reading
    // an empty result.
    ASSERT_TRUE(fields.has(name)) << name;
    before[name] = *fields.get(engine, name);
  }
  for (const auto& [name, value] : kChanged) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(fields.set(engine, name, value, error)) << error;
    EXPECT_EQ(*fields.get(engine, name), value);
    for (const auto& [other, unused] : kChanged) {
      if (other != name) {
        EXPECT_EQ(*fields.get(engine, other), before[other]) << other << " changed with " << name;
      }
    }
    // Put back so that "before" holds for the next name: characterID returns to its old value
    // before ToolCounter is tried.
    ASSERT_TRUE(fields.set(engine, name, before[name], error));
  }
  for (const auto& [name, value] : kChanged) {
    std::string error;
    fields.set(engine, name, value, error);
  }
  // The six numbers all differ, so a crossed pair would show up here.
  EXPECT_EQ(s.characterID, 1);
  EXPECT_EQ(s.ToolCounter, 4);
  EXPECT_EQ(s.injection_Counter, 9);
  EXPECT_EQ(s.stageSelected, 6);
  EXPECT_EQ(s.point, -3);
  EXPECT_EQ(s.showRatePopUpInteger, 5);
  EXPECT_TRUE(s.Cotton && s.isMute && s.NurseRoom_Flag && s.DoctorRoom_Flag && s.showAd && s.Mute);
  std::string error;
  EXPECT_FALSE(fields.set(engine, "NurseRoom_Flag", "yes", error)) << "a flag takes no text";
  // Cutting 1.5 down to an integer would also leave 1, so it is the returned false that shows the
  // refusal.
  EXPECT_FALSE(fields.set(engine, "characterID", 1.5, error));
  EXPECT_TRUE(s.NurseRoom_Flag) << "a refused value changes nothing";
  EXPECT_EQ(s.characterID, 1);
}

// The sets must match both ways: a field added to GameManager::fields() also needs an entry in
// kChanged, with a value unlike its default.
TEST(SessionStateTest, TheScriptFieldsAreTheSessionsOwnList) {
  std::set<std::string> listed;
  for (const GameManager::Field& f : GameManager::fields()) {
    EXPECT_TRUE(listed.insert(f.name).second) << f.name << " listed twice";
    EXPECT_TRUE(SessionFields::instance().has(f.name)) << f.name << " has no script field";
  }
  std::set<std::string> expected;
  for (const auto& [name, value] : kChanged) expected.insert(name);
  EXPECT_EQ(listed, expected);
  // Distinct members: two names on one member would show as one field changing with another.
  std::set<const void*> members;
  // The probe only lends its addresses: two entries naming one member give the same address, and
  // the second insert fails.
  GameManager probe;
  for (const GameManager::Field& f : GameManager::fields())
    std::visit([&](auto m) { EXPECT_TRUE(members.insert(&(probe.*m)).second) << f.name; }, f.member);
}

TEST(SessionStateTest, AFreshSessionIsAllDefaults) {
  static_assert(std::is_copy_assignable_v<GameManager> && std::is_default_constructible_v<GameManager>);
  Engine engine;
  GameManager& s = GameManager::Instance(engine);
  std::string error;
  // Every field is moved off its default first; otherwise a reset that did nothing would pass.
  for (const auto& [name, value] : kChanged) ASSERT_TRUE(SessionFields::instance().set(engine, name, value, error));
  const GameManager kept = s;  // a copy is a snapshot of its own
  // Assigning over the object keeps its address, so references such as s stay valid and see the
  // new values.
  s = GameManager{};
  EXPECT_EQ(&GameManager::Instance(engine), &s) << "reset in place: holders of the session keep it";
  for (const GameManager::Field& f : GameManager::fields()) {
    SCOPED_TRACE(f.name);
    // The members have different types, so each is compared with an empty value of its own: 0 for
    // a number, false for a flag. The reference is stripped because s.*m is an lvalue.
    std::visit([&](auto m) { EXPECT_EQ(s.*m, std::remove_reference_t<decltype(s.*m)>{}); }, f.member);
  }
  EXPECT_EQ(s.characterID, 0);
  EXPECT_FALSE(s.Mute);
  EXPECT_EQ(kept.stageSelected, 6);
  EXPECT_TRUE(kept.Mute);
}

TEST(SessionStateTest, EachEngineHasItsOwnSession) {
  Engine a;
  Engine b;
  std::string error;
  // One engine is written by field name and the other through its member, then each is read the
  // opposite way, so both routes have to follow the engine they are given.
  ASSERT_TRUE(SessionFields::instance().set(a, "stageSelected", 4, error));
  GameManager::Instance(b).stageSelected = 2;
  GameManager::Instance(b).Mute = true;
  EXPECT_EQ(GameManager::Instance(a).stageSelected, 4);
  EXPECT_FALSE(GameManager::Instance(a).Mute);
  EXPECT_EQ(*SessionFields::instance().get(b, "stageSelected"), 2);
  EXPECT_NE(&GameManager::Instance(a), &GameManager::Instance(b));
  // Made while a and b still hold changed fields, so nothing may be carried over from a live
  // session.
  Engine fresh;
  EXPECT_EQ(GameManager::Instance(fresh).stageSelected, 0) << "a new engine starts a new session";
}

}  // namespace
}  // namespace sw
