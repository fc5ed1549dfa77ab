/*
 * Reads the process's age and its resident memory from Linux's /proc, parsing the file afresh on
 * each call. A result of -1 means the figure could not be had.
 */
#include "platform/core/ProcessStats.h"

#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace sw {

double msSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start time in clock ticks after boot; CLOCK_BOOTTIME
  // counts from the same moment.
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  const size_t close = line.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  // Skips the parenthesis and the space after it, so the first word read is field 3, where the
  // loop starts counting.
  std::istringstream fields(line.substr(close + 2));
  std::string f;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> f; ++i)
    if (i == 22) startTicks = std::stoull(f);
  const long hz = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (hz <= 0 || startTicks == 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  // Ticks become milliseconds: at 100 ticks a second, start tick 5000 is 50000 ms, so a clock at
  // 62500 ms gives 12500.
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(hz);
}

static long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  // The key includes its colon, so only the exact label matches; strtol skips the padding and
  // stops before the unit.
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::strtol(line.c_str() + n, nullptr, 10);
  return -1;
}

long residentKb() { return statusKb("VmRSS:"); }

long peakResidentKb() { return statusKb("VmHWM:"); }

}  // namespace sw
