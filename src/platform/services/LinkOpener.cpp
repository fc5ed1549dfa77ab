#include "platform/services/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace sw {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kMarket = "market://";

// A link as it may appear in a log line: control bytes shown as \xNN so that a link cannot
// forge log lines of its own.
std::string printable(std::string_view url) {
  std::string out;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool isValidPackageId(std::string_view id) {
  int segments = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(id.find('.', start), id.size());
    const std::string_view segment = id.substr(start, end - start);
    if (segment.empty() || !isAsciiLetter(segment.front())) return false;
    for (const char c : segment) {
      if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
    }
    ++segments;
    if (end == id.size()) break;
    start = end + 1;
  }
  return segments >= 2;
}

bool RecordingLinkBackend::openLink(std::string_view url) {
  links_.emplace_back(url);
  return true;
}

DesktopLinkBackend::DesktopLinkBackend(LogFn log, std::string opener)
    : log_(std::move(log)), opener_(std::move(opener)) {}

void DesktopLinkBackend::logLine(const std::string& line) const {
  if (log_) log_("LinkOpener: " + line);
}

bool DesktopLinkBackend::openLink(std::string_view url) {
  if (startsWithNoCase(url, kMarket)) {
    logLine("no store app on this desktop; not opening " + printable(url));
    return true;
  }

  // Everything the children need is built before fork(): after it, only calls that are safe
  // in a forked child of a process that may have other threads.
  std::string program = opener_;
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The grandchild reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    logLine(std::string("cannot start ") + opener_ + ": " + std::generic_category().message(errno));
    return false;
  }

  // Fork twice so that the opener is adopted by init: the game never waits for the browser
  // and never collects it, and no zombie is left behind.
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    setsid();
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      if (devNull > STDERR_FILENO) close(devNull);
    }
    execvp(program.c_str(), argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);

  bool started = child > 0;
  int error = child < 0 ? errno : 0;
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      started = false;
      error = EAGAIN;  // the middle process could not fork
    } else {
      ssize_t n;
      while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
      }
      if (n == static_cast<ssize_t>(sizeof error)) {
        started = false;
      } else {
        error = 0;
      }
    }
  }
  close(report[0]);
  if (!started) {
    logLine("cannot start " + opener_ + " for " + printable(url) + ": " +
            std::generic_category().message(error));
  }
  return started;
}

LinkOpener::LinkOpener(std::unique_ptr<LinkBackend> backend, LogFn log)
    : backend_(std::move(backend)), log_(std::move(log)) {}

bool LinkOpener::isAllowed(std::string_view url) {
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  if (startsWithNoCase(url, kHttps)) {
    const std::string_view rest = url.substr(kHttps.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
  }
  if (startsWithNoCase(url, kMarket)) return url.size() > kMarket.size();
  return false;
}

bool LinkOpener::open(std::string_view url) {
  if (!isAllowed(url)) {
    if (log_) {
      log_(url.empty() ? std::string("LinkOpener: refused an empty link")
                       : "LinkOpener: refused \"" + printable(url) +
                             "\" (only https: and market: links without spaces are opened)");
    }
    return false;
  }
  if (!backend_->openLink(url)) return false;
  if (observer_) observer_(url);
  return true;
}

void LinkOpener::setObserver(Observer observer) { observer_ = std::move(observer); }

}  // namespace sw
