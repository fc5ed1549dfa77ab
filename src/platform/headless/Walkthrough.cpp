/*
 * Plays the scripted walkthroughs of an asset folder and reports which ones pass.
 * `runWalkthroughs` chooses the scenes and gives each a data folder, and `runWalkthrough` plays
 * one, either in this process or as a child. Both ways feed the game's trace line by line into the
 * same handler, which notes the last scene, the frame count and the errors. A walk passes when the
 * game exits with 0 and the last scene loaded is the one its script header names.
 */
#include "platform/headless/Walkthrough.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"
#include "platform/scene/SceneLoader.h"

// POSIX leaves it to the program to declare this; it is handed to posix_spawn so that the game
// inherits our environment.
extern char** environ;

namespace sw::headless {

namespace fs = std::filesystem;

namespace {

constexpr size_t kTailLines = 20;
// Bounds the texts kept, not the count: `errorLines` goes on rising past it.
constexpr size_t kMaxErrors = 100;

std::string trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

std::string readFile(const fs::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that cannot be opened gives false. An empty one counts as read, since inserting nothing
  // sets the fail bit of `text` and not of `in`.
  ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

// A temporary folder of our own; empty on failure.
fs::path makeTempDir(const std::string& label) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / ("sunnyward-" + label + "-XXXXXX")).string();
  // mkdtemp needs the six X at the end and overwrites them in place, so `pattern` holds the real
  // folder name afterwards.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

struct ChildRun {
  // Stays -1 unless the child exits by itself, so a timeout or a death by signal never looks like
  // a real exit code.
  int exitCode = -1;
  bool timedOut = false;
  std::string spawnError;
};

// Runs the game and hands each line of its standard output to `onLine` as it arrives, so a
// run that writes without end costs no memory beyond one line.
ChildRun runChild(const std::vector<std::string>& args, int timeoutSeconds,
                  const std::function<void(const std::string&)>& onLine) {
  ChildRun run;
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the game. The copy made on its standard output does
  // not inherit the flag, so that one stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    run.spawnError = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  // The pointers borrow from `args`, which must stay unchanged until the spawn returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // Our write end is closed next: while it is open, `read` would never report the end of the
  // output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    // posix_spawn returns the error number itself, so the text comes from `rc`, not errno.
    run.spawnError = "cannot start " + args[0] + ": " + std::strerror(rc);
    return run;
  }

  // One deadline for the whole run: output that keeps coming does not extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buf[65536];
  std::string pending;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // Waits for the time left but at most a second: with 250 ms left it waits 250. The cap also
    // keeps the value within int.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Zero means that the write ends are closed, normally because the game has ended.
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    size_t start = 0;
    // A chunk may stop in mid-line: "ab\ncd" hands on "ab" and keeps "cd" until the next read
    // completes it.
    for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
      onLine(pending.substr(start, nl - start));
    pending.erase(0, start);
  }
  // The last line may come without a newline, above all when the game was killed.
  if (!pending.empty()) onLine(pending);
  ::close(fds[0]);
  int status = 0;
  // Also reaps a killed child, which would otherwise remain as a zombie.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace

WalkthroughHeader readWalkthroughHeader(std::string_view text) {
  WalkthroughHeader h;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    const std::string t = trim(line);
    if (t.empty()) continue;
    if (t.front() != '#') break;  // the header ends at the first command
    const std::string body = trim(std::string_view(t).substr(1));
    // Splits at the first colon, so a value may hold others. "# exit: Town" gives the key "exit"
    // and the value "Town"; unknown keys are ignored, and a repeated key overrides the earlier
    // one.
    const size_t colon = body.find(':');
    if (colon == std::string::npos) continue;  // a plain comment
    const std::string key = trim(std::string_view(body).substr(0, colon));
    const std::string value = trim(std::string_view(body).substr(colon + 1));
    if (key == "exit") {
      h.exitScene = value;
    } else if (key == "data") {
      if (value == "shared") h.sharedData = true;
      else if (value == "fresh") h.sharedData = false;
      else h.error = "\"# data: " + value + "\": the data line says shared or fresh";
    } else if (key == "config") {
      // A plain name only: it becomes a file name under the walkthroughs' own folder.
      const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
      });
      if (plain) h.config = value;
      else h.error = "\"# config: " + value + "\": the config line names a settings file by plain name";
    }
  }
  return h;
}

std::vector<std::string> walkthroughScenes(const fs::path& assetRoot) {
  std::set<std::string> files;
  std::error_code ec;
  // With `ec` a missing folder gives an empty listing instead of an exception.
  for (const auto& e : fs::directory_iterator(assetRoot / "walkthroughs", ec))
    if (e.path().extension() == ".txt" && e.is_regular_file(ec)) files.insert(e.path().stem().string());
  std::vector<std::string> order;
  try {
    const nlohmann::json build = SceneLoader::parseFile(assetRoot / "scenes" / "build.json");
    // `erase` both tests and consumes a name, so a scene listed twice is played once. With files
    // A, B and C and a build order of C, A, the result is C, A, B.
    if (build.is_object() && build.contains("scenes") && build["scenes"].is_array())
      for (const auto& n : build["scenes"])
        if (n.is_string() && files.erase(n.get<std::string>())) order.push_back(n.get<std::string>());
  } catch (const DataError&) {
    // Without a build order the walkthroughs still run, by name; each run reports the
    // broken build order itself.
  }
  order.insert(order.end(), files.begin(), files.end());
  return order;
}

WalkthroughResult runWalkthrough(const WalkthroughOptions& o, const std::string& scene, const fs::path& dataDir) {
  WalkthroughResult r;
  r.scene = scene;
  const fs::path file = o.assetRoot / "walkthroughs" / (scene + ".txt");
  bool ok = false;
  const std::string text = readFile(file, ok);
  if (!ok) {
    r.message = "cannot read " + file.string();
    return r;
  }
  const WalkthroughHeader h = readWalkthroughHeader(text);
  if (!h.error.empty()) {
    r.message = h.error;
    return r;
  }
  if (h.exitScene.empty()) {
    r.message = "its header names no exit scene (\"# exit: <Scene>\")";
    return r;
  }
  // A settings file named in the header takes precedence over the one from the options.
  const fs::path config =
      h.config.empty() ? o.configFile : o.assetRoot / "walkthroughs" / "config" / (h.config + ".json");
  std::string scriptError;
  auto onLine = [&](const std::string& line) {
    r.tail.push_back(line);
    if (r.tail.size() > kTailLines) r.tail.erase(r.tail.begin());
    // With exceptions turned off, a line that is not JSON gives a value that is not an object. It
    // still counts towards the tail.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return;
    if (j.contains("frame") && j["frame"].is_number_integer()) r.frames = j["frame"].get<long long>();
    const std::string kind = j.value("kind", "");
    if (kind == "scene" && j.contains("name") && j["name"].is_string()) r.endedIn = j["name"].get<std::string>();
    if (kind == "error" && j.contains("text") && j["text"].is_string()) {
      ++r.errorLines;
      if (r.errors.size() < kMaxErrors) r.errors.push_back(j["text"].get<std::string>());
      // Only errors tied to a script line may become the failure message; the last one wins.
      if (j.contains("line")) scriptError = j["text"].get<std::string>();
    }
  };
  ChildRun run;
  if (o.inProcess && !o.isolated) {
    run.exitCode = o.inProcess(WalkthroughGame{file, scene, dataDir, o.assetRoot, config}, onLine);
  } else {
    std::vector<std::string> args = {o.binary.string(), "--headless", "--script", file.string(), "--scene", scene,
                                     "--data-dir", dataDir.string(), "--assets", o.assetRoot.string()};
    if (!config.empty()) {
      args.push_back("--config");
      args.push_back(config.string());
    }
    run = runChild(args, o.timeoutSeconds, onLine);
  }
  if (!run.spawnError.empty()) {
    r.message = run.spawnError;
    return r;
  }
  r.exitCode = run.exitCode;

  // The timeout is tested first because its exit code is -1, which would otherwise be reported as
  // an abnormal end. Error lines alone do not fail a walk.
  if (run.timedOut) r.message = "still running after " + std::to_string(o.timeoutSeconds) + " s; stopped";
  else if (run.exitCode == 1) r.message = scriptError.empty() ? "a command failed" : scriptError;
  else if (run.exitCode == 2) r.message = "the script or the game could not start (see above)";
  else if (run.exitCode != 0) r.message = "the game ended abnormally (exit " + std::to_string(run.exitCode) + ")";
  else if (r.endedIn != h.exitScene) r.message = "ended in \"" + r.endedIn + "\", not in \"" + h.exitScene + "\"";
  else r.passed = true;
  return r;
}

// Returns 0 when nothing failed, 1 when a walk failed and 2 when the scene asked for has no
// walkthrough. An empty folder counts as success.
int runWalkthroughs(const WalkthroughOptions& o, std::ostream& report) {
  const fs::path dir = o.assetRoot / "walkthroughs";
  std::vector<std::string> scenes = walkthroughScenes(o.assetRoot);
  if (!o.only.empty()) {
    if (std::find(scenes.begin(), scenes.end(), o.only) == scenes.end()) {
      report << "walkthrough: no walkthrough " << (dir / (o.only + ".txt")).string() << "\n";
      return 2;
    }
    scenes = {o.only};
  }
  if (scenes.empty()) {
    report << "walkthrough: no walkthroughs in " << dir.string() << " yet\n";
    return 0;
  }

  fs::path shared = o.dataDir;
  bool ownShared = false;
  std::error_code ec;
  int failed = 0;
  for (const std::string& scene : scenes) {
    bool ok = false;
    // Read here just to choose the data folder; runWalkthrough reads the file again and reports
    // what is wrong with it.
    const WalkthroughHeader h = readWalkthroughHeader(readFile(dir / (scene + ".txt"), ok));
    fs::path data;
    bool temporary = false;
    if (h.sharedData) {
      // Made on first need and then kept, so later shared walks find what earlier ones left. If it
      // cannot be made, the next shared walk tries again.
      if (shared.empty()) {
        shared = makeTempDir("shared");
        ownShared = !shared.empty();
      }
      data = shared;
    } else {
      data = makeTempDir("walk");
      temporary = !data.empty();
    }
    WalkthroughResult r;
    if (data.empty()) {
      r.scene = scene;
      r.message = "cannot make a temporary data folder";
    } else {
      r = runWalkthrough(o, scene, data);
    }
    // A fresh folder goes as soon as its walk ends, passed or failed.
    if (temporary) fs::remove_all(data, ec);

    report << "walkthrough " << scene << ": ";
    if (r.passed) {
      report << "ok, ended in \"" << r.endedIn << "\" after " << r.frames << " frames";
      if (r.errorLines > 0) report << " (" << r.errorLines << " error lines)";
      report << "\n";
      continue;
    }
    ++failed;
    report << "FAILED: " << r.message << "\n";
    if (!r.tail.empty()) {
      report << "  last trace lines:\n";
      for (const std::string& l : r.tail) report << "    " << l << "\n";
    }
  }
  // Removed only if made here; a folder given in the options stays.
  if (ownShared) fs::remove_all(shared, ec);
  // `failed` rises at most once per scene, so the unsigned subtraction cannot wrap.
  report << "walkthroughs: " << scenes.size() - failed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace sw::headless
