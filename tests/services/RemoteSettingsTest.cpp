/*
 * These tests check a flat set of remote values that can come from text, from a file or from
 * single set() calls. A getter answers the stored value only when its kind fits, and otherwise
 * gives back the caller's fallback without logging. A failed load logs one line and empties the
 * set, so the game then runs on its defaults. The table test reads one document through all four
 * getters, and the file tests share a fixture that writes the document and collects the log.
 */
#include "platform/services/RemoteSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// One document holding a value of every kind; each row says what each getter answers for
// that key, with fallbacks that no stored value equals.
constexpr const char* kDocument = R"({
  "int": 2, "negative": -7, "zero": 0, "one": 1,
  "big": 3000000000, "small": -3000000000,
  "fraction": 2.5, "whole float": 2.0,
  "true": true, "false": false,
  "text": "hello", "number text": "1",
  "null": null, "array": [1], "object": {"a": 1},
  "huge": 1e300
})";

constexpr int kIntFb = -99;
constexpr bool kBoolFb = true;  // flags are also checked with false as the fallback below
constexpr float kFloatFb = -0.5f;
const std::string kStringFb = "fallback";

// One key with the answer expected from each getter. A fallback constant in a column means that
// getter must refuse the value.
struct Row {
  const char* key;
  int asInt;
  int asBool;  // 0, 1, or -1 for "the fallback"
  float asFloat;
  std::string asString;
};

// Integers are also read as floats, but floats are never read as integers, not even 2.0. As flags,
// only true, false, 0 and 1 count: the value 2 under "int" gives the fallback instead of true.
// 1e300 is a valid double but exceeds float's limit of about 3.4e38, so getFloat falls back as
// well.
const std::vector<Row> kRows = {
    {"int", 2, -1, 2.0f, kStringFb},
    {"negative", -7, -1, -7.0f, kStringFb},
    {"zero", 0, 0, 0.0f, kStringFb},
    {"one", 1, 1, 1.0f, kStringFb},
    {"big", kIntFb, -1, 3e9f, kStringFb},  // does not fit in int
    {"small", kIntFb, -1, -3e9f, kStringFb},
    {"fraction", kIntFb, -1, 2.5f, kStringFb},
    {"whole float", kIntFb, -1, 2.0f, kStringFb},  // 2.0 is written as a float: not an integer
    {"true", kIntFb, 1, kFloatFb, kStringFb},
    {"false", kIntFb, 0, kFloatFb, kStringFb},
    {"text", kIntFb, -1, kFloatFb, "hello"},
    {"number text", kIntFb, -1, kFloatFb, "1"},  // a text is never read as a number
    {"null", kIntFb, -1, kFloatFb, kStringFb},
    {"array", kIntFb, -1, kFloatFb, kStringFb},
    {"object", kIntFb, -1, kFloatFb, kStringFb},
    {"huge", kIntFb, -1, kFloatFb, kStringFb},  // past float's range
    {"absent", kIntFb, -1, kFloatFb, kStringFb},
};

TEST(RemoteSettingsTest, EachGetterAnswersOnlyItsOwnType) {
  RemoteSettings settings;
  std::vector<std::string> log;
  ASSERT_TRUE(
      settings.loadText(kDocument, "test", [&](std::string_view l) { log.emplace_back(l); }));
  EXPECT_TRUE(log.empty());
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(settings.getInt(row.key, kIntFb), row.asInt);
    EXPECT_EQ(settings.getBool(row.key, kBoolFb), row.asBool < 0 ? kBoolFb : row.asBool == 1);
    // A flag has only two values, so one fallback could match the stored value by chance. Asking
    // with both shows whether the answer came from the document: "false" must give false twice,
    // while "text" must give back whichever fallback was passed.
    EXPECT_EQ(settings.getBool(row.key, !kBoolFb), row.asBool < 0 ? !kBoolFb : row.asBool == 1);
    EXPECT_FLOAT_EQ(settings.getFloat(row.key, kFloatFb), row.asFloat);
    EXPECT_EQ(settings.getString(row.key, kStringFb), row.asString);
  }
}

class RemoteSettingsFileTest : public ::testing::Test {
 protected:
  // The same file is overwritten on each call, so a table of cases never reads an earlier case's
  // text. The temporary stream closes before the path is returned.
  fs::path write(const std::string& text) {
    const fs::path file = dir_ / "remote.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }
  LogFn logger() {
    return [this](std::string_view line) { log_.emplace_back(line); };
  }
  testing::TempDir dir_{"sw-remote"};
  std::vector<std::string> log_;
};

// A file that cannot be used must leave nothing behind from an earlier good load.
TEST_F(RemoteSettingsFileTest, UnusableFileLogsOneLineAndLeavesAllDefaults) {
  // The last case is refused although its JSON would be fine without the comment: comments are
  // allowed in the game's own settings file, not here.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "Ad_Scene_CP = 2"},
      {"cut short", R"({"Ad_Scene_CP": 2)"},
      {"array", "[1, 2]"},
      {"number", "2"},
      {"empty", ""},
      {"comments", "// a comment\n{\"Ad_Scene_CP\": 2}"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    log_.clear();
    RemoteSettings settings;
    // The earlier value is 2 and the fallback asked for below is 1, so an answer of 2 would reveal
    // a value left over from this load.
    ASSERT_TRUE(settings.loadText(R"({"Ad_Scene_CP": 2})", "earlier", {}));
    EXPECT_FALSE(settings.loadFile(write(text), logger()));
    EXPECT_EQ(settings.getInt("Ad_Scene_CP", 1), 1);
    EXPECT_TRUE(settings.values().empty());
    ASSERT_EQ(log_.size(), 1u);
    // The line must name the file, as it is the only trace of why the defaults are in use.
    EXPECT_NE(log_[0].find("remote.json"), std::string::npos) << log_[0];
  }
}

TEST_F(RemoteSettingsFileTest, MissingFileLogsOneLineAndLeavesAllDefaults) {
  RemoteSettings settings;
  EXPECT_FALSE(settings.loadFile(dir_ / "absent.json", logger()));
  EXPECT_EQ(settings.getInt("ShowRateUsAfterTimes", 4), 4);
  EXPECT_EQ(settings.getInt("IsAdLoadingActive", 1), 1);
  // Reading missing keys adds no lines: the single one comes from the failed load.
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(RemoteSettingsFileTest, GoodFileIsRead) {
  RemoteSettings settings;
  ASSERT_TRUE(settings.loadFile(
      write(R"({"Ad_Scene_Interstitial": 0, "EnableCustomCp": 1, "ShowRateUsAfterTimes": 6})"),
      logger()));
  // The stored 0 must win over the fallback 1, so a zero is not mistaken for a missing value.
  EXPECT_EQ(settings.getInt("Ad_Scene_Interstitial", 1), 0);
  // The file stores the number 1, which getBool accepts as true.
  EXPECT_TRUE(settings.getBool("EnableCustomCp", false));
  EXPECT_EQ(settings.getInt("ShowRateUsAfterTimes", 4), 6);
  EXPECT_TRUE(log_.empty());
}

TEST(RemoteSettingsTest, SetOverridesAndNullRemoves) {
  RemoteSettings settings;
  settings.set("Ad_Scene_CP", 2);
  settings.set("EnableCustomCp", true);
  EXPECT_EQ(settings.getInt("Ad_Scene_CP", 1), 2);
  EXPECT_TRUE(settings.getBool("EnableCustomCp", false));
  // The new value replaces the old one together with its kind. The key now holds a text, so getInt
  // falls back to 1 rather than returning the earlier 2.
  settings.set("Ad_Scene_CP", "two");
  EXPECT_EQ(settings.getInt("Ad_Scene_CP", 1), 1);
  // Setting null erases the key, so has() turns false, and the other key is left alone.
  settings.set("Ad_Scene_CP", nullptr);
  EXPECT_FALSE(settings.has("Ad_Scene_CP"));
  EXPECT_TRUE(settings.has("EnableCustomCp"));
}

}  // namespace
}  // namespace sw
