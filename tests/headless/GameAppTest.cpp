// Booting the game: where its data goes, what services it sets up, and a clean shutdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "../support/Files.h"
#include "../support/TempDir.h"
#include "app/GameApp.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SettingsStore.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// The build has to define SW_SOURCE_DIR, since the scenes these tests boot into are read from the
// source tree.
const fs::path kFixtures = fs::path(SW_SOURCE_DIR) / "tests" / "headless" / "fixtures";

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  // Takes over the variable for the scope of the object. Pass a null value to remove the variable,
  // which is a different case from setting it to an empty string.
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change, because setenv and unsetenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers here pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set at all, so the destructor can remove it again instead of
  // leaving an empty value behind.
  std::optional<std::string> old_;
};

TEST(GameAppTest, DataFolderFollowsTheDesktopConventions) {
  {
    // An absolute XDG_DATA_HOME wins over HOME. Each block ends before the next begins, so its
    // variables are restored first and no case sees another's values.
    EnvVar xdg("XDG_DATA_HOME", "/srv/data");
    EnvVar home("HOME", "/home/anna");
    EXPECT_EQ(GameApp::defaultDataDir(), fs::path("/srv/data/sunnyward"));
  }
  {
    // The XDG convention accepts only absolute paths here, so a relative one is passed over and
    // the folder comes from HOME.
    EnvVar xdg("XDG_DATA_HOME", "relative/not/allowed");
    EnvVar home("HOME", "/home/anna");
    EXPECT_EQ(GameApp::defaultDataDir(), fs::path("/home/anna/.local/share/sunnyward"));
  }
  {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    EXPECT_TRUE(GameApp::defaultDataDir().empty());
  }
}

TEST(GameAppTest, DataIsLookedUpBesideTheBinaryFolder) {
  // The rule is the parent of the binary folder plus share/sunnyward. A trailing slash must not
  // count as a level: taken naively, the parent of "/usr/bin/" is "/usr/bin", which would give
  // /usr/bin/share/sunnyward. The ".." row has to be reduced to build/bin before its parent is
  // taken.
  const struct {
    fs::path binaryDir;
    fs::path share;
  } rows[] = {
      {"/usr/bin", "/usr/share/sunnyward"},
      {"/usr/bin/", "/usr/share/sunnyward"},
      {"/opt/sunnyward/bin", "/opt/sunnyward/share/sunnyward"},
      {"/home/anna/build/bin/../bin", "/home/anna/build/share/sunnyward"},
      {"", ""},  // an unknown binary folder names nothing, not a folder below the current one
  };
  for (const auto& row : rows) EXPECT_EQ(GameApp::shareDirFor(row.binaryDir), row.share) << row.binaryDir;
}

TEST(GameAppTest, DefaultSettingsLieBesideTheAssets) {
  // Relative asset folders are resolved against the current directory, so the last two rows need
  // it to build their expected paths. For "." the asset folder is the current directory itself,
  // and config lies in its parent.
  const fs::path here = fs::current_path();
  const struct {
    fs::path assets;
    fs::path settings;
  } rows[] = {
      {"/usr/share/sunnyward/assets", "/usr/share/sunnyward/config/settings.json"},
      {"/usr/share/sunnyward/assets/", "/usr/share/sunnyward/config/settings.json"},
      {"/usr/share/sunnyward/assets/.", "/usr/share/sunnyward/config/settings.json"},
      {"assets", here / "config" / "settings.json"},
      {".", here.parent_path() / "config" / "settings.json"},
  };
  for (const auto& row : rows) EXPECT_EQ(GameApp::configBeside(row.assets), row.settings) << row.assets;
}

// The build makes <build>/share/sunnyward link to the source tree, so the built game runs
// with the source's data by the same rule as an installed one.
TEST(GameAppTest, TheBuildTreeLeadsToTheSourceData) {
  const fs::path share = GameApp::shareDirFor(fs::path(SW_GAME_BINARY).parent_path());
  const fs::path source(SW_SOURCE_DIR);
  std::error_code ec;
  // Compares the files themselves and not the path text, so going through the link still matches.
  // With an error code passed in, a missing path gives false and a message instead of an
  // exception.
  EXPECT_TRUE(fs::equivalent(share / "assets", source / "assets", ec)) << share << ": " << ec.message();
  EXPECT_TRUE(fs::equivalent(GameApp::configBeside(share / "assets"), source / "config" / "settings.json", ec))
      << share << ": " << ec.message();
}

class GameAppBoot : public ::testing::Test {
 protected:
  AppOptions options() {
    AppOptions o;
    o.assetRoot = kFixtures;
    // Neither folder level exists yet, so a boot with these options has to create both.
    o.dataDir = dir_ / "nested" / "data";
    return o;
  }
  testing::TempDir dir_{"sw-app"};
};

TEST_F(GameAppBoot, BootsIntoTheFirstSceneWithEveryService) {
  GameApp app(options());
  std::string error;
  ASSERT_TRUE(app.boot(error)) << error;
  EXPECT_TRUE(fs::is_directory(dir_ / "nested" / "data"));  // made when missing
  const Services& sv = app.engine().services();
  EXPECT_NE(sv.store, nullptr);
  EXPECT_NE(sv.analytics, nullptr);
  EXPECT_NE(sv.remote, nullptr);
  EXPECT_NE(sv.links, nullptr);
  EXPECT_NE(sv.config, nullptr);
  EXPECT_NE(sv.audio, nullptr);
  EXPECT_NE(sv.keyboard, nullptr);
  EXPECT_EQ(app.engine().scenes().currentName(), "Start");
  // Stored before the shutdown so that the reopened store at the end can show the value reached
  // the file.
  sv.store->setInt("LevelAchieved", 2);
  EXPECT_FALSE(app.boot(error));  // once only

  app.shutdown();
  EXPECT_EQ(app.engine().services().store, nullptr);
  app.shutdown();  // twice is fine
  // Opened only after the app has let go of its store. The value 2 can come only from settings.db,
  // as this object shares no memory with the app.
  SettingsStore reopened(dir_ / "nested" / "data" / "settings.db", {});
  EXPECT_EQ(reopened.getInt("LevelAchieved"), 2);
}

TEST_F(GameAppBoot, StartsInTheNamedSceneOrRefuses) {
  AppOptions o = options();
  o.firstScene = "Second";
  GameApp app(o);
  std::string error;
  ASSERT_TRUE(app.boot(error)) << error;
  EXPECT_EQ(app.engine().scenes().currentName(), "Second");

  o.firstScene = "Broken";
  // A new app is needed for the second case, because an app that has booted refuses to boot again.
  GameApp broken(o);
  EXPECT_FALSE(broken.boot(error));
  EXPECT_NE(error.find("Broken"), std::string::npos) << error;
}

TEST_F(GameAppBoot, ReadsTheSettingsBesideItsAssetsUnlessGivenOthers) {
  // An installed layout whose assets are a link, as in a build tree.
  const fs::path share = dir_ / "share" / "sunnyward";
  fs::create_directories(share / "config");
  // The settings must be found from the path as given. If the link were followed first, the search
  // would start beside the real fixtures folder and miss the config folder made above.
  fs::create_directory_symlink(kFixtures, share / "assets");
  testing::writeFile(share / "config" / "settings.json", R"({"packageId": "org.example.beside"})");
  const fs::path other = dir_ / "other.json";
  testing::writeFile(other, R"({"packageId": "org.example.given"})");

  AppOptions o = options();
  o.assetRoot = share / "assets";
  {
    GameApp app(o);
    std::string error;
    ASSERT_TRUE(app.boot(error)) << error;
    EXPECT_EQ(app.engine().services().packageId, "org.example.beside");
  }
  // The file beside the assets is still there, so this shows that the one named in the options
  // takes precedence.
  o.configFile = other;
  {
    GameApp app(o);
    std::string error;
    ASSERT_TRUE(app.boot(error)) << error;
    EXPECT_EQ(app.engine().services().packageId, "org.example.given");
  }
  // A named file that is missing fails the boot. There is no fallback to the settings beside the
  // assets, although they still exist.
  o.configFile = dir_ / "missing.json";
  {
    GameApp app(o);
    std::string error;
    EXPECT_FALSE(app.boot(error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  }
}

TEST_F(GameAppBoot, AnUnusableDataFolderStopsTheBoot) {
  AppOptions o = options();
  // A regular file holds the name, so no folder can be created there and the boot has to report
  // it.
  o.dataDir = dir_ / "file";
  testing::writeFile(o.dataDir, "not a folder");
  GameApp app(o);
  std::string error;
  EXPECT_FALSE(app.boot(error));
  EXPECT_NE(error.find("data folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace sw
