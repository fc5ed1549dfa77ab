#pragma once
// The stored walkthroughs: one script per scene, `walkthroughs/<Scene>.txt` in the asset
// folder, each of which plays its scene to the end. A walkthrough starts in its own scene and
// passes when its script runs to the end (or the game quits) in the scene its header names:
//
//   # exit: CharacterSelection
//   # data: shared            (optional: keep the stored settings of earlier walkthroughs)
//
// Each walkthrough runs as a player's run starts: a fresh game with its own data folder,
// settings file and first scene. With `inProcess` set (the game binary sets it) the games run
// one after another in this process, which saves a process start each; without it, or with
// `isolated`, each runs in a child process of the game binary in headless mode, so that a
// crash or a hang in one cannot take the others with it (and a hang is stopped after
// `timeoutSeconds`).
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sw::headless {

struct WalkthroughHeader {
  std::string exitScene;    // empty: the header names none
  bool sharedData = false;  // `# data: shared`
  std::string config;       // `# config: NAME`: walkthroughs/config/NAME.json as the settings
  std::string error;        // a header line that cannot be read
};

/// Reads the comment lines at the top of a walkthrough (up to its first command).
WalkthroughHeader readWalkthroughHeader(std::string_view text);

/// One headless game for a walkthrough: its script, first scene, data folder and settings
/// file (empty: the default beside the assets).
struct WalkthroughGame {
  std::filesystem::path script;
  std::string scene;
  std::filesystem::path dataDir;
  std::filesystem::path assetRoot;
  std::filesystem::path configFile;
};
/// Plays it, handing each trace line to `onLine`; answers what the headless mode's exit code
/// would be (0 ran to the end, 1 a command failed, 2 the script or the game could not start).
using WalkthroughPlayer =
    std::function<int(const WalkthroughGame& game, const std::function<void(const std::string&)>& onLine)>;

struct WalkthroughOptions {
  std::filesystem::path binary;      // the game binary (run with --headless)
  std::filesystem::path assetRoot;   // holds scenes/ and walkthroughs/
  std::filesystem::path dataDir;     // for shared-data walkthroughs; empty: a temporary one
  std::filesystem::path configFile;  // passed on with --config when set
  std::string only;                  // run only the walkthrough of this scene
  int timeoutSeconds = 600;          // a walkthrough running longer than this fails (child processes)
  WalkthroughPlayer inProcess;       // set: the games run in this process
  bool isolated = false;             // child processes even when inProcess is set
};

struct WalkthroughResult {
  std::string scene;
  bool passed = false;
  std::string endedIn;   // the scene of its last `scene` line
  int exitCode = -1;     // of the headless run; -1 when it did not end by itself
  long long frames = 0;  // steps run
  std::string message;   // why it failed
  std::vector<std::string> errors;  // texts of its `error` lines (the first 100)
  long long errorLines = 0;         // how many there were
  std::vector<std::string> tail;    // its last trace lines, kept for a failure report
};

/// The walkthroughs to run, in build order, then any for scenes outside the build order by
/// name. Empty when there are none.
std::vector<std::string> walkthroughScenes(const std::filesystem::path& assetRoot);

/// Runs one walkthrough file.
WalkthroughResult runWalkthrough(const WalkthroughOptions& options, const std::string& scene,
                                 const std::filesystem::path& dataDir);

/// Runs them all (or the one named by `only`), writing one summary line each to `report`.
/// Answers the exit code: 0 when all passed (or there are none), 1 when any failed, 2 when
/// `only` names no walkthrough or the options are unusable.
int runWalkthroughs(const WalkthroughOptions& options, std::ostream& report);

}  // namespace sw::headless
