// The session object as the test script's `session FIELD VALUE` reaches it: every field by its
// name, each one mapped to its own member with its own type.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/SessionFields.h"
#include "session/GameManager.h"

namespace sw {
namespace {

using nlohmann::json;

TEST(SessionStateTest, EveryFieldIsSettableByNameAndOnlyItsOwnMemberChanges) {
  GameManager& s = GameManager::Instance();
  EXPECT_EQ(&s, &GameManager::Instance()) << "one object for the process";
  SessionFields& fields = SessionFields::instance();
  // Each name with a value unlike the one a fresh session holds.
  const std::vector<std::pair<std::string, json>> cases = {
      {"characterID", 1},     {"ToolCounter", 4},     {"injection_Counter", 9}, {"stageSelected", 6},
      {"point", -3},          {"showRatePopUpInteger", 5}, {"Cotton", true},     {"isMute", true},
      {"NurseRoom_Flag", true}, {"DoctorRoom_Flag", true}, {"showAd", true},    {"Mute", true},
  };
  std::map<std::string, json> before;
  for (const auto& [name, value] : cases) {
    ASSERT_TRUE(fields.has(name)) << name;
    before[name] = *fields.get(name);
  }
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(fields.set(name, value, error)) << error;
    EXPECT_EQ(*fields.get(name), value);
    for (const auto& [other, unused] : cases) {
      if (other != name) {
        EXPECT_EQ(*fields.get(other), before[other]) << other << " changed with " << name;
      }
    }
    ASSERT_TRUE(fields.set(name, before[name], error));
  }
  for (const auto& [name, value] : cases) {
    std::string error;
    fields.set(name, value, error);
  }
  EXPECT_EQ(s.characterID, 1);
  EXPECT_EQ(s.ToolCounter, 4);
  EXPECT_EQ(s.injection_Counter, 9);
  EXPECT_EQ(s.stageSelected, 6);
  EXPECT_EQ(s.point, -3);
  EXPECT_EQ(s.showRatePopUpInteger, 5);
  EXPECT_TRUE(s.Cotton && s.isMute && s.NurseRoom_Flag && s.DoctorRoom_Flag && s.showAd && s.Mute);
  std::string error;
  EXPECT_FALSE(fields.set("NurseRoom_Flag", "yes", error)) << "a flag takes no text";
  EXPECT_FALSE(fields.set("characterID", 1.5, error));
  for (const auto& [name, value] : before) fields.set(name, value, error);  // back as it was
  EXPECT_EQ(json(s.characterID), before["characterID"]);
  EXPECT_EQ(json(s.Mute), before["Mute"]);
}

}  // namespace
}  // namespace sw
