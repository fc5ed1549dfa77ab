// The `ads` script command: drives the simulated ad network from scripts and walkthroughs.
#include <string>
#include <vector>

#include "platform/ads/AdScriptCommands.h"
#include "platform/core/Engine.h"
#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptRunner.h"

namespace sw {
namespace {

// Keeps only the text of each token, in order; whether a token was quoted in the script is lost
// here.
std::vector<std::string> words(const std::vector<headless::Token>& args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (const auto& t : args) out.push_back(t.text);
  return out;
}

// Registration happens while static objects are initialised, through the initialiser alone, so the
// variable itself is never read. The first function gets only the words and no engine, so it can
// judge nothing but their form; the second looks the network up from the runner's engine each time
// the command runs.
[[maybe_unused]] const bool registered = headless::ScriptCommands::instance().add(
    "ads", {"ads fill|fail|delay|close|click|state ...",
            [](const std::vector<headless::Token>& args) { return checkAdsCommand(words(args)); },
            [](headless::ScriptRunner& r, const headless::Command& c) {
              AdNetwork* network = r.engine().services().ads;
              if (!network) r.fail("there is no ad network in this run");
              std::string error;
              if (!runAdsCommand(r.engine(), *network, words(c.args), error)) r.fail(error);
            }});

}  // namespace
}  // namespace sw
