// The `shot NAME` script command: a picture of the game at this point of the script, when the
// run was started with a pictures folder; otherwise nothing at all (no step, no trace line).
#include <string>
#include <vector>

#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/headless/Shots.h"

namespace sw::headless {

std::string checkShotName(std::string_view name) {
  if (name.empty()) return "the picture name is empty";
  if (name.size() > kMaxShotName) return "the picture name is longer than " + std::to_string(kMaxShotName) + " characters";
  if (name.front() == '.') return "a picture name cannot start with '.'";
  for (const char c : name) {
    const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
    if (!fine) return "\"" + std::string(name) + "\": a picture name has only letters, digits, '-', '_' and '.'";
  }
  return {};
}

namespace {

[[maybe_unused]] const bool registered = ScriptCommands::instance().add(
    "shot", {"shot NAME",
             [](const std::vector<Token>& args) -> std::string {
               if (args.size() != 1) return "takes one picture name";
               return checkShotName(args[0].text);
             },
             [](ScriptRunner& r, const Command& c) {
               Shots* shots = r.shots();
               if (!shots) return;
               std::string error;
               if (!shots->take(r.engine(), c.args[0].text, error)) r.fail(error);
             }});

}  // namespace
}  // namespace sw::headless
