/*
 * Puts the network clock on fixed steps and lets settings and scripts choose its numbers.
 * stepsProblem and waitProblem hold the limits for both routes: fixNetClock reads the settings
 * through readSetting, and the `net` script command calls the same two functions in its argument
 * check. Both routes write to the NetClock obtained from the engine, so a `net` command run after
 * fixNetClock replaces what the settings gave.
 */
#include "platform/headless/NetClockHook.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/net/NetClock.h"
#include "platform/services/GameConfig.h"

namespace sw {

namespace {

// Empty means usable; otherwise the text continues a sentence that begins with the value. NaN
// differs from itself, so the first comparison refuses it, and infinity fails the upper limit.
std::string stepsProblem(double v) {
  if (v != std::floor(v) || v < 1 || v > NetClock::kMaxSteps)
    return "is not a whole number of steps from 1 to " + std::to_string(NetClock::kMaxSteps);
  return {};
}

std::string waitProblem(double v) {
  // Written as !(v > 0) so that NaN, for which v > 0 is false, is refused along with zero and
  // negatives.
  if (!(v > 0) || v > NetClock::kMaxWaitSeconds)
    return "is not a number of seconds above 0 and at most " + std::to_string(static_cast<int>(NetClock::kMaxWaitSeconds));
  return {};
}

// A settings value, or the default with one log line when it is unusable.
template <class T>
void readSetting(Engine& engine, const GameConfig& config, const char* path, std::string (*problem)(double), T& out) {
  const nlohmann::json* v = config.find(path);
  if (!v) return;
  std::string why = v->is_number() ? problem(v->get<double>()) : std::string("is not a number");
  if (why.empty()) {
    out = static_cast<T>(v->get<double>());
    return;
  }
  // `out` is untouched on this path, so the line can report the value that stays in force: 0.5 for
  // a field holding 30 ends in "; 30 used".
  std::string line = path;
  line += ": ";
  line += v->dump();
  line += ' ';
  line += why;
  line += "; ";
  line += nlohmann::json(out).dump();
  line += " used";
  engine.log(line);
}

[[maybe_unused]] const bool registered = headless::ScriptCommands::instance().add(
    "net", {"net latency|decode STEPS | net wait SECONDS",
            [](const std::vector<headless::Token>& a) -> std::string {
              if (a.size() != 2) return "takes two words";
              const std::string& what = a[0].text;
              if (a[0].quoted || (what != "latency" && what != "decode" && what != "wait"))
                return "\"" + what + "\": latency, decode or wait";
              const auto v = headless::parseNumber(a[1].text);
              if (a[1].quoted || !v) return "\"" + a[1].text + "\" is not a number";
              const std::string why = what == "wait" ? waitProblem(*v) : stepsProblem(*v);
              return why.empty() ? why : "\"" + a[1].text + "\" " + why;
            },
            [](headless::ScriptRunner& r, const headless::Command& c) {
              NetClock& clock = NetClock::of(r.engine());
              // Dereferenced without a test because the check above has accepted this text; it
              // also guarantees a whole number for the casts to int.
              const double v = *headless::parseNumber(c.args[1].text);
              if (c.args[0].text == "latency") clock.latencySteps = static_cast<int>(v);
              else if (c.args[0].text == "decode") clock.decodeSteps = static_cast<int>(v);
              else clock.waitSeconds = v;
            }});

}  // namespace

void fixNetClock(Engine& engine) {
  NetClock& clock = NetClock::of(engine);
  clock.fixedSteps = true;
  if (const GameConfig* config = engine.services().config) {
    readSetting(engine, *config, "net.latencySteps", stepsProblem, clock.latencySteps);
    readSetting(engine, *config, "net.decodeSteps", stepsProblem, clock.decodeSteps);
    readSetting(engine, *config, "net.waitSeconds", waitProblem, clock.waitSeconds);
  }
}

}  // namespace sw
