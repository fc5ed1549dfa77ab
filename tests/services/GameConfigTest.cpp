/*
 * Checks how settings written as JSON with comments are loaded, looked up by dotted path and
 * refused when malformed, and how a store link is made from a template and a package id. The
 * settings tests load a text or a file first, then ask the typed getters, giving a fallback that
 * differs from the expected answer wherever a silent miss would otherwise look like a pass.
 * Warnings go to a callback that gathers them in a local list, so their wording, number and order
 * can be compared, while load failures are read from error(). The shipped settings and the
 * walkthroughs' ads settings are read from the source tree, so editing those files can fail these
 * tests too.
 */
#include "platform/services/GameConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Every setting the game reads, with the type it is read as. The shipped file must have all
// of them, and all of them empty: ids and links are filled in per build, never shipped.
TEST(GameConfigTest, ShippedSettingsHoldEveryKeyAndNoValues) {
  GameConfig config;
  ASSERT_TRUE(config.load(fs::path(SW_SOURCE_DIR) / "config" / "settings.json")) << config.error();
  // Text settings only; the list, object and account count are checked after the loop. A new text
  // setting has to be added here for its presence and emptiness to be checked.
  const std::vector<std::string> texts = {
      "packageId",
      "remoteSettingsFile",
      "links.rateUs",
      "links.storeDetails",
      "links.moreGames.ZIRKA",
      "links.moreGames.TAMBERLY",
      "links.moreGames.ZIRKA3D",
      "links.moreGames.PIPPINWOOD",
      "links.social",
      "ads.appId",
      "ads.bannerId",
      "ads.interstitialId",
      "ads.crossPromoId",
      "ads.rewardedId",
      "crossPromo.customCp",
      "crossPromo.customBanner",
      "crossPromo.customMoreGames",
  };
  for (const auto& path : texts) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(config.has(path));
    ASSERT_TRUE(config.find(path)->is_string());
    // The "unset" fallback tells an empty value that was really read from one the getter could not
    // read.
    EXPECT_EQ(config.getString(path, "unset"), "");
  }
  ASSERT_TRUE(config.has("ads.testDevices"));
  EXPECT_TRUE(config.getStringList("ads.testDevices", {"x"}).empty());
  EXPECT_TRUE(config.find("ads.simulation")->is_object());
  // Matches the four links.moreGames paths listed above, so a new account changes both places.
  EXPECT_EQ(config.find("links.moreGames")->size(), 4u);  // one per maker account
}

// Holds good values beside ones that are wrong for some getter: a list with a number in it, a
// fraction, and an integer above the 32-bit limit of 2147483647.
constexpr const char* kSample = R"(
// comments are allowed
{
  "packageId": "com.maker.sunnyward",  /* and block comments */
  "links": {"rateUs": "market://details?id={package}", "moreGames": {"ZIRKA": "https://x/"}},
  "ads": {"testDevices": ["A1", "B2"], "mixed": ["A1", 2], "retries": 3, "delay": 1.5,
          "big": 3000000000, "enabled": true},
  "remoteSettingsFile": "remote.json",
  "absoluteFile": "/srv/remote.json",
  "dotted.key": "unreachable by a dotted path"
})";

TEST(GameConfigTest, GettersFollowDottedPathsAndTypes) {
  GameConfig config;
  std::vector<std::string> log;
  // The callback is used beyond the load: getters report wrong types through it later, so log has
  // to outlive those calls. Each view is copied into a string of its own.
  ASSERT_TRUE(config.loadText(kSample, "sample.json", [&](std::string_view l) {
    log.emplace_back(l);
  })) << config.error();
  log.clear();  // the sample's keys the game does not read (see UnknownKeysAreNamedWithTheNearestKnownOne)
  EXPECT_EQ(config.getString("packageId"), "com.maker.sunnyward");
  EXPECT_EQ(config.getString("links.moreGames.ZIRKA"), "https://x/");
  EXPECT_EQ(config.getString("links.moreGames.TAMBERLY", "fb"), "fb");
  EXPECT_EQ(config.getStringList("ads.testDevices"), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(config.getInt("ads.retries", -1), 3);
  EXPECT_DOUBLE_EQ(config.getDouble("ads.delay", -1), 1.5);
  // A whole number is accepted where a double is asked for; the reverse, a fraction read as an
  // int, is refused below.
  EXPECT_DOUBLE_EQ(config.getDouble("ads.retries", -1), 3.0);
  EXPECT_TRUE(config.getBool("ads.enabled", false));
  EXPECT_EQ(config.getPath("absoluteFile"), fs::path("/srv/remote.json"));
  // A missing key, such as the TAMBERLY account above, falls back without a log line; only a value
  // of the wrong type earns one.
  EXPECT_TRUE(log.empty());

  // Wrong types answer the fallback and are logged once per path.
  EXPECT_EQ(config.getStringList("ads.mixed", {"fb"}), (std::vector<std::string>{"fb"}));
  // 1.5 is not cut down to 1: the caller gets its fallback of -1.
  EXPECT_EQ(config.getInt("ads.delay", -1), -1);
  EXPECT_EQ(config.getInt("ads.big", -1), -1);
  // Asks for the same path a second time, which must add no second line.
  EXPECT_EQ(config.getInt("ads.delay", -1), -1);
  EXPECT_EQ(config.getString("links", "fb"), "fb");
  EXPECT_FALSE(config.getBool("ads.retries", false));
  // One line each for ads.mixed, ads.delay, ads.big, links and ads.retries; six wrong reads, but
  // ads.delay was asked twice.
  EXPECT_EQ(log.size(), 5u);

  // Paths that lead nowhere answer the fallback quietly.
  for (const char* path :
       {"dotted.key", "links..rateUs", ".packageId", "packageId.", "packageId.x", "nope"}) {
    // Covers a key with a real dot in its name, empty parts in the middle, at the start and at the
    // end, a step into a string, and a plain missing key.
    EXPECT_EQ(config.getString(path, "fb"), "fb") << path;
  }
  EXPECT_EQ(log.size(), 5u);
}

TEST(GameConfigTest, UnknownKeysAreNamedWithTheNearestKnownOne) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;  // what the log must say, in key order
  };
  // Unknown keys only warn, so each load succeeds. Keys are case-sensitive: "packageID" is unknown
  // although "packageId" is known. In the second case the line for links comes before the one for
  // packageID, though the text has them the other way round.
  const Case cases[] = {
      {R"({"crossPromo": {"custmMoreGames": "https://x/CustomMoreGames.json"}})",
       {R"(GameConfig: s.json: unknown key "crossPromo.custmMoreGames" is ignored (the nearest known key is "crossPromo.customMoreGames"))"}},
      {R"({"packageID": "a.b", "links": {"moreGames": {"ZIRAK": ""}}})",
       {R"(GameConfig: s.json: unknown key "links.moreGames.ZIRAK" is ignored (the nearest known key is "links.moreGames.ZIRKA"))",
        R"(GameConfig: s.json: unknown key "packageID" is ignored (the nearest known key is "packageId"))"}},
      // Under the simulation any ad kind is passed on: its reader names the wrong ones.
      {R"({"ads": {"simulation": {"banner": {"fill": 1}, "whatever": 2}, "bannerId": "x"}})", {}},
      {R"({"links": {"parentalGate": false}, "remoteSettingsFile": ""})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameConfig config;
    std::vector<std::string> log;
    ASSERT_TRUE(config.loadText(c.text, "s.json", [&](std::string_view l) { log.emplace_back(l); })) << config.error();
    // Compares the whole list, so an extra, missing or reordered line fails as well as a wrong
    // suggestion.
    EXPECT_EQ(log, c.lines);
  }
  // The shipped file and the walkthroughs' settings use known keys only.
  for (const fs::path& file : {fs::path(SW_SOURCE_DIR) / "config" / "settings.json",
                              fs::path(SW_SOURCE_DIR) / "assets" / "walkthroughs" / "config" / "ads.json"}) {
    GameConfig config;
    std::vector<std::string> log;
    ASSERT_TRUE(config.load(file, [&](std::string_view l) { log.emplace_back(l); })) << config.error();
    EXPECT_TRUE(log.empty()) << file << ": " << (log.empty() ? "" : log.front());
  }
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::string where;  // "line:column" expected in the message
};

TEST(GameConfigTest, MalformedTextIsRefusedWithFileAndPosition) {
  const std::vector<BrokenCase> cases = {
      {"missing comma", "{\n  \"a\": 1\n  \"b\": 2\n}", ":3:5:"},
      {"trailing comma", "{\"a\": 1,}", ":1:9:"},
      {"cut short", "{\n\"links\": {", ":2:11:"},
      {"unclosed comment", "{} /* no end", ":1:"},
      {"bad string", "{\"a\": \"tab\there\"}", ":1:"},
      {"empty", "", ":1:"},
      {"array", "[1, 2]", ":1:1:"},
      {"text", "\"settings\"", ":1:1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameConfig config;
    // Loads a good text first, so the checks after the failure can show that a refused load also
    // drops the values held before it.
    ASSERT_TRUE(config.loadText(R"({"packageId": "com.a.b"})", "earlier.json"));
    EXPECT_FALSE(config.loadText(c.text, "bad.json"));
    // rfind with position 0 matches only at the start, so the message has to begin with the file
    // name and position.
    EXPECT_EQ(config.error().rfind("bad.json" + c.where, 0), 0u) << config.error();
    // Asks for more than five characters after the position, without fixing the parser's wording.
    EXPECT_GT(config.error().size(), ("bad.json" + c.where).size() + 5) << "the cause is named";
    EXPECT_EQ(config.getString("packageId", "fb"), "fb");  // nothing left from before
    EXPECT_TRUE(config.raw().empty());
  }
}

// GoogleTest builds a new fixture object for each test, so dir_ is constructed anew every time.
class GameConfigFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir_{"sw-config"};
};

TEST_F(GameConfigFileTest, FileErrorsNameTheFileAndRelativePathsFollowIt) {
  GameConfig config;
  EXPECT_FALSE(config.load(dir_ / "absent.json"));
  EXPECT_NE(config.error().find("absent.json"), std::string::npos) << config.error();
  // A directory exists but is no readable file; some platforms let a stream open one and fail only
  // on reading. Just some message is required here.
  EXPECT_FALSE(config.load(dir_));
  EXPECT_FALSE(config.error().empty());

  const fs::path file = dir_ / "settings.json";
  std::ofstream(file) << "{\"remoteSettingsFile\": \"remote.json\",\n \"x\": }";
  EXPECT_FALSE(config.load(file));
  EXPECT_EQ(config.error().rfind(file.string() + ":2:7:", 0), 0u) << config.error();

  std::ofstream(file, std::ios::trunc)
      << "{\"remoteSettingsFile\": \"remote.json\", \"none\": \"\"}";
  // Reuses the object that has just failed three loads: a good load must clear the old error.
  ASSERT_TRUE(config.load(file)) << config.error();
  EXPECT_TRUE(config.error().empty());
  // A relative path is taken from the folder of the settings file, not from the working directory.
  EXPECT_EQ(config.getPath("remoteSettingsFile"), dir_ / "remote.json");
  // An empty value stays an empty path; joining it to the folder would give the folder itself.
  EXPECT_EQ(config.getPath("none"), fs::path());
}

// An empty link is the refusal. Every {package} in a template is replaced, as the two in the
// second row show. Refused ids are those with "&", a line break or slashes, an empty one, and one
// without a dot, such as "game". Refused templates are an empty one and those without a complete
// {package}.
TEST(StoreLinkTest, Table) {
  struct Row {
    const char* linkTemplate;
    const char* packageId;
    const char* link;
  };
  const Row rows[] = {
      {"market://details?id={package}", "com.maker.game", "market://details?id=com.maker.game"},
      {"https://store.example/apps/{package}?ref={package}", "a.b",
       "https://store.example/apps/a.b?ref=a.b"},
      {"market://details?id={package}", "com.maker.game&referrer=evil", ""},
      {"market://details?id={package}", "com.maker.game\n", ""},
      {"market://details?id={package}", "../../x", ""},
      {"market://details?id={package}", "", ""},
      {"market://details?id={package}", "game", ""},
      {"", "com.maker.game", ""},
      {"https://store.example/fixed", "com.maker.game", ""},  // no place for the package
      {"market://details?id={pack", "com.maker.game", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(buildStoreLink(row.linkTemplate, row.packageId), row.link)
        << row.linkTemplate << " + " << row.packageId;
  }
}

}  // namespace
}  // namespace sw
