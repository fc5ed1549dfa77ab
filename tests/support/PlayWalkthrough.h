#pragma once
// A stored walkthrough played in this process on a fresh game over the shipped assets, as
// `--walkthrough` plays it (its own settings file, its scene first), with an observer called
// around every step and the trace's lines kept. For tests that check the game as the
// walkthrough goes, step by step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/Shots.h"
#include "platform/headless/Walkthrough.h"

namespace sw::testing {

inline std::filesystem::path shippedAssets() { return std::filesystem::path(SW_SOURCE_DIR) / "assets"; }

/// Plays the walkthrough of `scene` to its end; `observer` (when given) is told before and
/// after every step, and `beforePlay` runs once the game has booted. The trace's lines come
/// back. A walkthrough that cannot be read, a game that does not boot or a walkthrough that
/// fails fails the test.
inline std::vector<std::string> playWalkthrough(const std::string& scene, headless::Shots* observer = nullptr,
                                                const std::function<void(Engine&)>& beforePlay = {}) {
  const std::filesystem::path assets = shippedAssets();
  const std::filesystem::path file = assets / "walkthroughs" / (scene + ".txt");
  const std::string text = readFile(file);
  const auto header = headless::readWalkthroughHeader(text);
  headless::ParseError perr;
  const auto script = headless::parseScript(text, file.string(), headless::ScriptCommands::instance(), perr);
  std::vector<std::string> lines;
  EXPECT_TRUE(script) << perr.message;
  if (!script) return lines;
  TempDir data{"sw-walkthrough"};
  AppOptions options;
  options.assetRoot = assets;
  options.dataDir = data.path();
  if (!header.config.empty()) options.configFile = assets / "walkthroughs" / "config" / (header.config + ".json");
  options.firstScene = scene;
  GameApp app(options);
  app.engine().trace().setSink([&](const std::string& l) { lines.push_back(l); });
  std::string error;
  const bool booted = app.boot(error);
  EXPECT_TRUE(booted) << error;
  if (!booted) return lines;
  if (beforePlay) beforePlay(app.engine());
  headless::ScriptRunner runner(app.engine());
  if (observer) runner.setShots(observer);
  EXPECT_NE(runner.run(*script), headless::ScriptRunner::Outcome::Failed) << scene << " walkthrough";
  app.shutdown();
  return lines;
}

}  // namespace sw::testing
