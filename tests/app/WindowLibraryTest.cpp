// The window module: found beside the game's binary, and a module that cannot be loaded stops
// the window (and pictures of a script) with the file and the reason, exit code 2.
#include "app/WindowLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

TEST(WindowLibraryTest, TheModuleSitsInLibBesideBin) {
  EXPECT_EQ(windowModuleFor("/usr/bin"), fs::path("/usr/lib/sunnyward/sunnyward-window.so"));
  EXPECT_EQ(windowModuleFor("/opt/game/bin/"), fs::path("/opt/game/lib/sunnyward/sunnyward-window.so"));
  EXPECT_EQ(windowModuleFor(""), fs::path());
}

TEST(WindowLibraryTest, AModuleThatCannotBeLoadedSaysWhich) {
  testing::TempDir dir("sw-module");
  testing::writeFile(dir / "broken.so", "not a library");
  struct Case {
    fs::path file;
    std::string error;  // what the error starts with
  };
  const Case cases[] = {
      {dir / "absent.so", "cannot load the window module " + (dir / "absent.so").string() + ": "},
      {dir / "broken.so", "cannot load the window module " + (dir / "broken.so").string() + ": "},
      {"", "the game's folder is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    EXPECT_EQ(loadWindowModule(c.file, error), nullptr);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_GT(error.size(), c.error.size()) << "no reason given";
  }
}

// The game binary linked into a folder with its data but no module: the window and a script's
// pictures refuse to start, naming the module; a script without pictures runs as ever.
TEST(WindowLibraryTest, AGameWithoutItsModuleRunsHeadlessOnly) {
  testing::TempDir dir("sw-nomodule");
  const fs::path game = dir / "bin" / "sunnyward";
  fs::create_directories(game.parent_path());
  std::error_code ec;
  fs::create_hard_link(SW_GAME_BINARY, game, ec);
  if (ec) fs::copy_file(SW_GAME_BINARY, game);
  fs::create_directory_symlink(fs::path(SW_GAME_BINARY).parent_path().parent_path() / "share", dir / "share");
  testing::writeFile(dir / "script.txt", "frames 2\nshot a\n");
  const std::string script = (dir / "script.txt").string(), data = (dir / "data").string();
  const std::string missing = "cannot load the window module " + (dir / "lib" / "sunnyward" / "sunnyward-window.so").string() + ": ";

  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {"the window", {game.string(), "--screenshot", (dir / "w.png").string(), "--data-dir", data}, 2, missing},
      {"pictures", {game.string(), "--headless", "--script", script, "--shots", (dir / "shots").string(), "--data-dir", data}, 2, missing},
      {"a script", {game.string(), "--headless", "--script", script, "--data-dir", data}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = testing::runProgram(c.args, {}, dir);
    EXPECT_EQ(run.code, c.code) << run.err;
    if (c.err.empty()) {
      EXPECT_NE(run.out.find("\"kind\":\"scene\""), std::string::npos) << run.out;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace sw
