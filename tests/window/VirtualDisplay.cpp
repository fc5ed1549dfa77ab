/*
 * Starts one Xvfb child on the first instance() call, reads the display number it picks from a
 * pipe, then exports DISPLAY and SDL_VIDEODRIVER so that SDL and later child processes use it. If
 * a step fails, ready() stays false and reason() says why. The static object's destructor stops
 * the server when the test process exits.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace sw::testing {

const VirtualDisplay& VirtualDisplay::instance() {
  static VirtualDisplay display;
  return display;
}

static bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry, as in "/bin::/usr/bin", is skipped and not read as the current directory.
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

VirtualDisplay::VirtualDisplay() {
  if (!onPath("Xvfb")) {
    reason_ = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    reason_ = "cannot make a pipe for Xvfb";
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Xvfb writes the display number it chose to the descriptor once it accepts clients.
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1920x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held its write end, read would not see end of file from a child that died
  // early.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    reason_ = "cannot start Xvfb";
    return;
  }
  // Set before the wait, so the destructor also ends a server that timed out.
  pid_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char ch = 0;
  while (poll(&p, 1, 15000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  close(fds[0]);
  if (number.empty()) {
    reason_ = "Xvfb did not start within 15 s";
    return;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ready_ = true;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace sw::testing
