/*
 * These tests drive an event log through its public calls and then read the file back as text, so
 * they check what is on disk rather than what the object remembers. The fixture supplies a
 * temporary directory, a path inside it and a logger that collects complaints. Events go to a file
 * or, when only a session name is given, to an in-memory list, and in both modes an observer hears
 * each event name. A log writing to a file is destroyed before its file is read.
 */
#include "platform/services/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

class AnalyticsLogTest : public ::testing::Test {
 protected:
  // Nothing here creates the "data" directory, so the file tests pass only if the log makes its
  // own parent directory.
  void SetUp() override {
    file_ = dir_ / "data" / "analytics.jsonl";
  }
  LogFn logger() {
    return [this](std::string_view line) { log_.emplace_back(line); };
  }
  std::string contents() const { return testing::readFile(file_); }
  // A last line with no newline is still returned by getline, so a torn ending counts as a line
  // here.
  std::vector<std::string> fileLines() const {
    std::vector<std::string> lines;
    std::istringstream in(contents());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing::TempDir dir_{"sw-analytics"};
  fs::path file_;
  std::vector<std::string> log_;
};

struct EventCase {
  std::string name;
  std::string expectedName;  // as read back from the JSON line
};

// Names that break hand-made JSON or the one-event-per-line layout.
const std::vector<EventCase> kOddNames = {
    {"RoomSelection", "RoomSelection"},
    {"say \"hi\"", "say \"hi\""},
    {"back\\slash", "back\\slash"},
    {"two\nlines", "two\nlines"},
    {"tab\tand\x01control", "tab\tand\x01control"},
    {"", ""},
    {"Zoë 🐝", "Zoë 🐝"},
    {"bad\xff"
     "byte",
     "bad\xef\xbf\xbd"
     "byte"},  // invalid UTF-8 saved as U+FFFD
};

TEST_F(AnalyticsLogTest, EachEventIsOneValidJsonLine) {
  std::vector<std::string> observed;
  {
    // The inner scope destroys the log before fileLines() reads, so the checks do not depend on
    // when the log flushes.
    AnalyticsLog log(file_, "session-1", logger());
    log.setObserver([&](std::string_view name) { observed.emplace_back(name); });
    double t = 0.0;
    // The time grows before it is passed, giving 0.5, 1.0, 1.5 and so on, which is why line i is
    // later expected to hold 0.5 * (i + 1).
    for (const auto& c : kOddNames) log.logEvent(c.name, t += 0.5);
    EXPECT_TRUE(log.isWritingFile());
    EXPECT_TRUE(log.lines().empty());
  }
  const auto lines = fileLines();
  ASSERT_EQ(lines.size(), kOddNames.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto json = nlohmann::json::parse(lines[i]);
    ASSERT_TRUE(json.is_object());
    // Exactly three members, so an extra field fails the test even when the expected ones are
    // right.
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json.at("event"), kOddNames[i].expectedName);
    EXPECT_DOUBLE_EQ(json.at("t").get<double>(), 0.5 * static_cast<double>(i + 1));
    EXPECT_EQ(json.at("session"), "session-1");
    EXPECT_EQ(observed[i], kOddNames[i].name);  // the observer gets the name as given
  }
  EXPECT_EQ(lines[0], R"({"event":"RoomSelection","t":0.5,"session":"session-1"})");
  EXPECT_TRUE(log_.empty());
}

TEST_F(AnalyticsLogTest, ReopenAppendsAndRepairsATornLastLine) {
  // The temporary log dies at the end of this statement, so its file is closed before the torn
  // text is appended.
  AnalyticsLog(file_, "a", logger()).logEvent("First", 1.0);
  {
    std::ofstream torn(file_, std::ios::binary | std::ios::app);
    torn << R"({"event":"Tor)";  // a run killed mid-line
  }
  AnalyticsLog(file_, "b", logger()).logEvent("Second", 2.0);
  const auto lines = fileLines();
  // First, the torn piece and Second make three lines. Without a newline added before the second
  // run's event, it would be glued to the torn piece and the count would be two.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("session"), "a");
  EXPECT_EQ(lines[1], R"({"event":"Tor)");
  const auto second = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(second.at("event"), "Second");
  EXPECT_EQ(second.at("session"), "b");
}

TEST_F(AnalyticsLogTest, TimeThatIsNotFiniteIsSavedAsNull) {
  const auto json = nlohmann::json::parse(AnalyticsLog::formatLine("X", std::nan(""), "s"));
  EXPECT_TRUE(json.at("t").is_null());
}

struct UnusableFileCase {
  const char* name;
  // A plain function pointer, because the path can only be built once the fixture's temporary
  // directory exists.
  fs::path (*make)(const fs::path& dir);
};

// A file that cannot be opened, and one that opens but refuses every write (a full disk).
const UnusableFileCase kUnusableFiles[] = {
    {"directory",
     [](const fs::path& dir) {
       fs::create_directories(dir / "taken");
       return dir / "taken";
     }},
    {"disk full", [](const fs::path&) { return fs::path("/dev/full"); }},
};

TEST_F(AnalyticsLogTest, UnusableFileLogsOnceAndEventsStillReachObserver) {
  for (const auto& c : kUnusableFiles) {
    SCOPED_TRACE(c.name);
    log_.clear();
    AnalyticsLog log(c.make(dir_), "s", logger());
    std::vector<std::string> observed;
    log.setObserver([&](std::string_view name) { observed.emplace_back(name); });
    log.logEvent("One", 1.0);
    log.logEvent("Two", 2.0);
    log.logEvent("Three", 3.0);
    EXPECT_EQ(observed, (std::vector<std::string>{"One", "Two", "Three"}));
    // Three events meet the same unusable file, yet only one complaint may appear.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind("AnalyticsLog: ", 0), 0u) << log_[0];
    EXPECT_FALSE(log.isWritingFile());
  }
}

TEST_F(AnalyticsLogTest, InMemoryModeKeepsLinesAndWritesNoFile) {
  AnalyticsLog log("mem");
  std::vector<std::string> observed;
  log.setObserver([&](std::string_view name) { observed.emplace_back(name); });
  log.logEvent("A", 0.0);
  log.logEvent("B", 1.25);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1], R"({"event":"B","t":1.25,"session":"mem"})");
  EXPECT_EQ(observed, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(log.isWritingFile());
  // The "data" directory is still absent, which also rules out a directory made without a file.
  EXPECT_FALSE(fs::exists(file_.parent_path()));
}

}  // namespace
}  // namespace sw
