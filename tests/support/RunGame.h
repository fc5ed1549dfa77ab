#pragma once
// Runs a program to its end with extra environment variables, its output kept in files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Files.h"

extern char** environ;

namespace sw::testing {

struct ProgramRun {
  bool started = false;
  int code = -1;  // exit code; -1 when it did not start or died of a signal
  std::string out;
  std::string err;
};

/// The words of a simple command line as a shell splits it: spaces between words, single
/// quotes around any text ('' is an empty word).
inline std::vector<std::string> shellWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '\'') quoted = false;
      else word += c;
    } else if (c == '\'') {
      quoted = inWord = true;
    } else if (c == ' ') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

/// Runs `args` (the program first) with `env` ("NAME=value") added to this process's
/// environment ("-NAME" takes NAME out of it) and standard input read from `input`;
/// `scratch` holds its output files.
inline ProgramRun runProgram(std::vector<std::string> args, const std::vector<std::string>& env,
                             const std::filesystem::path& scratch,
                             const std::filesystem::path& input = "/dev/null") {
  std::vector<std::string> environment, removed;
  for (const auto& e : env) (e.rfind('-', 0) == 0 ? removed.push_back(e.substr(1) + "=") : environment.push_back(e));
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool drop = false;
    for (const auto& r : removed) drop = drop || entry.rfind(r, 0) == 0;
    if (!drop) environment.emplace_back(entry);
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const auto out = scratch / "stdout", err = scratch / "stderr";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ProgramRun r;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    r.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return r;
  }
  r.started = true;
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

/// Standard output and error of a run of `program` started as from a shell: `environment`
/// as "NAME=value" words ("env -u NAME" takes NAME out), `arguments` as shell words, `extra`
/// ("NAME=value") added first. `scratch` holds its output files.
struct LineRun {
  int code = -1;
  std::string output;  // standard output, then standard error
};
inline LineRun runCommandLine(const std::string& program, const std::string& environment,
                              const std::string& arguments, const std::filesystem::path& scratch,
                              std::vector<std::string> extra = {}) {
  std::vector<std::string> env = std::move(extra);
  const auto words = shellWords(environment);
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "env") continue;
    if (words[i] == "-u" && i + 1 < words.size()) env.push_back("-" + words[++i]);
    else env.push_back(words[i]);
  }
  std::vector<std::string> args{program};
  for (auto& w : shellWords(arguments)) args.push_back(std::move(w));
  const ProgramRun run = runProgram(args, env, scratch);
  return {run.code, run.out + run.err};
}

}  // namespace sw::testing
