#pragma once
// The table of script commands: each command word maps to a check of its arguments (run when
// the script is read) and a handler (run when its turn comes). The standard commands are in
// the table from the start; a module adds its own once, before main:
//
//   static const bool adsCommand = sw::headless::ScriptCommands::instance().add("ads", {
//       "ads fill|fail KIND",
//       [](const std::vector<Token>& a) { return a.size() == 2 ? "" : "needs two words"; },
//       [](ScriptRunner& r, const Command& c) { ... r.fail("...") on error ... }});
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/ScriptParser.h"

namespace sw::headless {

class ScriptRunner;

struct ScriptCommand {
  /// How the command is written, shown when a line does not fit it ("tap TARGET").
  std::string usage;
  /// Checks the arguments when the script is read: empty when fine, else why not.
  std::function<std::string(const std::vector<Token>& args)> check;
  /// Carries the command out; calls ScriptRunner::fail when it cannot.
  std::function<void(ScriptRunner& runner, const Command& command)> run;
};

class ScriptCommands {
 public:
  /// The process-wide table: the standard commands plus every command added by a module.
  static ScriptCommands& instance();
  /// A table with only the standard commands.
  static ScriptCommands standard();

  /// Adds a command; false (and nothing changes) when the word is taken.
  bool add(std::string word, ScriptCommand command);
  /// nullptr for an unknown word.
  const ScriptCommand* find(std::string_view word) const;
  /// Every command word, sorted.
  std::vector<std::string> words() const;

 private:
  std::map<std::string, ScriptCommand, std::less<>> commands_;
};

}  // namespace sw::headless
