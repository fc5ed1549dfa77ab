/*
 * These tests check the path of a link from the game to the system: the opener filters the
 * address, hands an allowed one to its backend, and tells the observer only after the backend
 * reports success. A refused link costs one log line and reaches neither. The filter is tested
 * with a recording backend, while the desktop backend runs a small shell script in place of the
 * real opener. That script runs as a separate process, so its result has to be waited for.
 */
#include "platform/services/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

TEST(PackageIdTest, Table) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"com.maker.game", true},
      {"com.Maker.Game_2", true},
      {"a.b", true},
      {"org.example.hospital.v2", true},
      {"game", false},  // one segment: not a store package
      {"", false},
      {".com.game", false},
      {"com.game.", false},
      {"com..game", false},
      {"com.2game", false},  // a segment starts with a letter
      {"com._game", false},
      {"com.game-x", false},
      {"com.game x", false},
      {"com.game&id=evil", false},
      {"com.game/../x", false},
      {"com.gäme", false},
      {std::string("com.ga\0me", 9), false},
  };
  // The last id is built with an explicit length of 9, so the NUL and the letters after it stay in
  // the string. Cut at the NUL it would read "com.ga", a valid id, and the row would test nothing.
  for (const auto& [id, valid] : cases) {
    EXPECT_EQ(isValidPackageId(id), valid) << '"' << id << '"';
  }
}

const std::vector<std::pair<std::string, bool>> kUrls = {
    {"https://play.example.com/store/apps/details?id=com.maker.game", true},
    {"HTTPS://example.com/", true},
    {"https://example.com/search?q=pub:Maker%20Games", true},
    {"market://details?id=com.maker.game", true},
    {"market://search?q=pub:Maker", true},
    {"Market://details?id=a.b", true},
    {"", false},
    {"http://example.com/", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"intent://scan/#Intent;end", false},
    {"ftp://example.com/", false},
    {"https:example.com", false},
    {"https://", false},
    {"https:///path", false},
    {"market://", false},
    {" https://example.com/", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n", false},
    {"https://example.com/\r\nX-Injected: 1", false},
    {"https://example.com/\t", false},
    {"https://example.com/\x7f", false},
    {std::string("https://example.com/\0x", 22), false},
    {"-https://example.com/", false},
    {"example.com", false},
};

TEST(LinkOpenerTest, OnlySafeLinksReachTheBackend) {
  auto recording = std::make_unique<RecordingLinkBackend>();
  // The reference is taken before the pointer is moved into the opener. The backend object itself
  // stays where it is, so the reference holds for as long as the opener keeps it.
  RecordingLinkBackend& backend = *recording;
  std::vector<std::string> log;
  std::vector<std::string> observed;
  LinkOpener opener(std::move(recording), [&](std::string_view line) { log.emplace_back(line); });
  opener.setObserver([&](std::string_view url) { observed.emplace_back(url); });

  std::vector<std::string> allowed;
  std::size_t refused = 0;
  for (const auto& [url, ok] : kUrls) {
    // The static check and the real call must give the same answer, so a caller may ask first and
    // rely on the result.
    EXPECT_EQ(LinkOpener::isAllowed(url), ok) << url;
    EXPECT_EQ(opener.open(url), ok) << url;
    if (ok) {
      allowed.push_back(url);
    } else {
      ++refused;
    }
  }
  // Comparing whole lists also checks the order and that no link was opened twice.
  EXPECT_EQ(backend.links(), allowed);
  EXPECT_EQ(observed, allowed);
  ASSERT_EQ(log.size(), refused);  // one line per refused link
  for (const auto& line : log) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a link must not break the log line";
    EXPECT_EQ(line.find('\r'), std::string::npos);
  }
}

// A backend that cannot open the link: the game is told, the trace shows nothing.
TEST(LinkOpenerTest, FailedBackendIsReportedAndNotTraced) {
  struct Failing : LinkBackend {
    bool openLink(std::string_view) override { return false; }
  };
  // The address passes the filter, so the false below can come only from the backend.
  LinkOpener opener(std::make_unique<Failing>(), {});
  int observed = 0;
  opener.setObserver([&](std::string_view) { ++observed; });
  EXPECT_FALSE(opener.open("https://example.com/"));
  EXPECT_EQ(observed, 0);
}

// The desktop backend is run against a stand-in opener that records the arguments it got.
class DesktopLinkBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opener_ = dir_ / "fake-opener";
    record_ = dir_ / "args";
    // The script writes the argument count and the first argument to a temporary name and then
    // renames it. The record therefore appears under its final name only when complete, and a
    // reader that waits for it to exist never sees half of it.
    std::ofstream(opener_) << "#!/bin/sh\n"
                           << "printf '%s\\n' \"$#\" \"$1\" > '" << record_.string() << ".tmp'\n"
                           << "mv '" << record_.string() << ".tmp' '" << record_.string() << "'\n";
    // The script must be executable, since it is started as a program.
    fs::permissions(opener_, fs::perms::owner_all);
  }
  // The opener runs on its own; wait (bounded) for what it wrote.
  std::vector<std::string> recordedArgs() {
    // At most 500 waits of 10 ms, about five seconds. If the record never appears, the stream
    // fails to open and the result is an empty list.
    for (int i = 0; i < 500 && !fs::exists(record_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  LogFn logger() {
    return [this](std::string_view line) { log_.emplace_back(line); };
  }
  testing::TempDir dir_{"sw-links"};
  fs::path opener_, record_;
  std::vector<std::string> log_;
};

// Characters a shell would act on must reach the opener untouched, as one argument.
TEST_F(DesktopLinkBackendTest, PassesTheLinkAsOneArgumentWithoutAShell) {
  const std::string url = "https://example.com/?a=$(id)&b=`id`;c='x'|d\"";
  LinkOpener opener(std::make_unique<DesktopLinkBackend>(logger(), opener_.string()), logger());
  ASSERT_TRUE(opener.open(url));
  // The count "1" shows that the link was not split, and the second line that nothing in it was
  // expanded.
  EXPECT_EQ(recordedArgs(), (std::vector<std::string>{"1", url}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(DesktopLinkBackendTest, MarketLinkIsOnlyLogged) {
  // The backend is called directly here, so the log holds its own line and none from an opener.
  DesktopLinkBackend backend(logger(), opener_.string());
  EXPECT_TRUE(backend.openLink("market://details?id=com.maker.game"));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("market://details?id=com.maker.game"), std::string::npos);
  // An opener started by mistake would need a moment to write its record; checking at once could
  // miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(record_));
}

TEST_F(DesktopLinkBackendTest, MissingOpenerIsReported) {
  DesktopLinkBackend backend(logger(), (dir_ / "no-such-opener").string());
  // A program that cannot be started must be noticed by the call itself, not only later in the
  // child process.
  EXPECT_FALSE(backend.openLink("https://example.com/"));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("no-such-opener"), std::string::npos) << log_[0];
}

}  // namespace
}  // namespace sw
