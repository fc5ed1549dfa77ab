// The window's log: lines held until the data folder is known, then written to its file;
// copied to the terminal only when verbose; never lost when the file cannot be written.
#include "app/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DiagnosticLog, LinesGoToTheFileAndToTheTerminalOnlyWhenVerbose) {
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    sw::testing::TempDir dir("sw_diaglog");
    std::string terminal;
    {
      DiagnosticLog log(verbose, [&](std::string_view l) { terminal += l; });
      log.line("log", "before the boot");
      ASSERT_TRUE(log.open(dir.path()));
      log.line("error", "Scene / Obj / C / m: gone");
      EXPECT_EQ(log.path(), dir.path() / DiagnosticLog::kFileName);
    }
    const std::string lines = "log: before the boot\nerror: Scene / Obj / C / m: gone\n";
    EXPECT_EQ(readText(dir.path() / DiagnosticLog::kFileName), lines);
    EXPECT_EQ(terminal, verbose ? lines : "");
  }
}

TEST(DiagnosticLog, WithoutItsFileNoLineIsLost) {
  sw::testing::TempDir dir("sw_diaglog");
  {
    // The data folder never came: the held lines show on the terminal at the end.
    std::string terminal;
    {
      DiagnosticLog log(false, [&](std::string_view l) { terminal += l; });
      log.line("error", "settings: no file");
    }
    EXPECT_EQ(terminal, "error: settings: no file\n");
  }
  {
    // A folder the file cannot be made in: said once, then every line on the terminal.
    std::string terminal;
    DiagnosticLog log(false, [&](std::string_view l) { terminal += l; });
    log.line("log", "one");
    EXPECT_FALSE(log.open(dir.path() / "no" / "such" / "folder"));
    log.line("log", "two");
    EXPECT_NE(terminal.find("cannot be written"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("log: one\n"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("log: two\n"), std::string::npos) << terminal;
  }
}

TEST(DiagnosticLog, TheLastRunsLogIsKeptBesideTheNewOne) {
  sw::testing::TempDir dir("sw_diaglog");
  for (const char* run : {"first", "second", "third"}) {
    DiagnosticLog log(false, [](std::string_view) {});
    ASSERT_TRUE(log.open(dir.path()));
    log.line("log", run);
  }
  EXPECT_EQ(readText(dir.path() / DiagnosticLog::kFileName), "log: third\n");
  EXPECT_EQ(readText(dir.path() / DiagnosticLog::kPreviousFileName), "log: second\n");
}

TEST(DiagnosticLog, ALineRepeatedInARowIsWrittenOnceWithItsCount) {
  sw::testing::TempDir dir("sw_diaglog");
  std::string terminal;
  {
    DiagnosticLog log(true, [&](std::string_view l) { terminal += l; });
    log.line("log", "before the boot");
    log.line("log", "before the boot");  // held ones fold as well once written
    ASSERT_TRUE(log.open(dir.path()));
    for (int i = 0; i < 597; ++i) log.line("log", "colliding");
    log.line("log", "HIII");
    log.line("log", "HIII");
    log.line("error", "HIII");  // another kind is another line
    log.line("log", "colliding");
    log.line("log", "colliding");
  }
  EXPECT_EQ(readText(dir.path() / DiagnosticLog::kFileName),
            "log: before the boot\n"
            "log: (the line above 1 more time in a row)\n"
            "log: colliding\n"
            "log: (the line above 596 more times in a row)\n"
            "log: HIII\n"
            "log: (the line above 1 more time in a row)\n"
            "error: HIII\n"
            "log: colliding\n"
            "log: (the line above 1 more time in a row)\n");
  // The terminal of --verbose sees every line as it came.
  EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 2 + 597 + 3 + 2);
}

}  // namespace
}  // namespace sw
