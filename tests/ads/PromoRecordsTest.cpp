// Building records from the cross-promotion documents: what is read, what is left out, what
// refuses a whole document, and the priority order.
#include "ads/PromoRecords.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"

namespace sw {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The first value is the game's own package, whose records are left out. The second picks the
// portrait address when true and the landscape one when false.
const RecordContext kPortrait{"org.sunnyward.game", true};
const RecordContext kLandscape{"org.sunnyward.game", false};

// The arguments are json rather than int or string so that a test can put a value of the wrong
// type in any of them. The two addresses differ in their host letter, p or l, which shows which
// one a record took.
json offer(json package, json priority, json skip) {
  return {{"packageName", package}, {"priority", priority}, {"skipTime", skip}, {"PortraitCPimageAdress", "https://p/cp.png"},
          {"LandscapeCPimageAdress", "https://l/cp.png"}, {"description", "A game"}};
}
json banner(json package, json priority, json refresh) {
  return {{"packageName", package}, {"priority", priority}, {"PortraitBANimageAdress", "https://p/ban.png"},
          {"LandscapeBANimageAdress", "https://l/ban.png"}, {"refreshTime", refresh}};
}
json icon(json package, json priority, json refresh) {
  return {{"packageName", package}, {"priority", priority}, {"imageAdress", "https://i/icon.png"}, {"refreshTime", refresh}};
}

// A document of thousands of records must not cost a frame of thousands of records: the first
// ones are read, the rest left out with one note.
TEST(PromoRecordsTest, OnlyTheFirstElementsOfALongDocumentAreRead) {
  // The counts stand at the limit, one past it and far past it. At the limit nothing may be noted;
  // one past it the note reads "1 elements after the first 100 left out", and for 13762 the number
  // is 13662.
  for (const size_t count : {kMaxPromoElements, kMaxPromoElements + 1, size_t(13762)}) {
    SCOPED_TRACE(count);
    json doc = json::array();
    for (size_t i = 0; i < count; ++i) doc.push_back(icon("com.maker.g" + std::to_string(i), 1, 5));
    std::vector<CpIconData> out;
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(buildIconRecords(doc.dump(), kPortrait, out, error, notes)) << error;
    ASSERT_EQ(out.size(), kMaxPromoElements);
    // All elements share priority 1 and are numbered from 0, so the last record kept must be
    // number limit - 1. Dropping elements from the front instead would fail here.
    EXPECT_EQ(out.back().iconGamePackage, "com.maker.g" + std::to_string(kMaxPromoElements - 1));
    if (count == kMaxPromoElements) {
      EXPECT_TRUE(notes.empty());
    } else {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0], std::to_string(count - kMaxPromoElements) + " elements after the first 100 left out");
    }
  }
}

TEST(PromoRecordsTest, ValuesAreReadAsTextThenParsed) {
  struct Case {
    json priority;
    json refresh;
    bool ok;
    int wantPriority;
    float wantRefresh;
  };
  // Numbers may arrive as JSON numbers or as texts, with blanks around them or a plus sign. A
  // priority must be a whole number that fits, so "3.0" and "99999999999" fail. A refresh time may
  // use an exponent ("1e1" is 10) but must be finite and decimal, so "nan", "1e999" and "0x10"
  // fail. In the refused rows the two wanted values are not looked at.
  const Case cases[] = {
      {3, 2.5, true, 3, 2.5f},
      {"3", "2.5", true, 3, 2.5f},
      {" -4 ", " 7 ", true, -4, 7},
      {"+2", "+0.25", true, 2, 0.25f},
      {0, "1e1", true, 0, 10},
      {"3.0", 1, false, 0, 0},
      {3.5, 1, false, 0, 0},
      {"", 1, false, 0, 0},
      {"three", 1, false, 0, 0},
      {"99999999999", 1, false, 0, 0},
      {true, 1, false, 0, 0},
      {nullptr, 1, false, 0, 0},
      {json::array({1}), 1, false, 0, 0},
      {1, "2,5", false, 0, 0},
      {1, "nan", false, 0, 0},
      {1, "inf", false, 0, 0},
      {1, "1e999", false, 0, 0},
      {1, "0x10", false, 0, 0},
      {1, json::object(), false, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<CpIconData> out;
    std::vector<std::string> notes;
    std::string error;
    const std::string doc = json::array({icon("com.maker.a", c.priority, c.refresh)}).dump();
    EXPECT_EQ(buildIconRecords(doc, kPortrait, out, error, notes), c.ok) << doc << " " << error;
    if (c.ok) {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0].iconPriority, c.wantPriority);
      EXPECT_FLOAT_EQ(out[0].iconRefrestTime, c.wantRefresh);
    } else {
      // One bad value refuses the document: no record may be left in out, and error must say why.
      EXPECT_TRUE(out.empty());
      EXPECT_FALSE(error.empty());
    }
  }
}

// Switches the process to a locale that writes decimals with a comma, compiling one into a
// private folder with localedef when the machine has none installed; restores the old
// locale (and LOCPATH) when done.
class CommaLocale {
 public:
  CommaLocale() {
    // setlocale returns a pointer into storage that a later setlocale call may overwrite, so the
    // name is copied before the locale is changed. hadPath_ keeps a LOCPATH that was set but empty
    // apart from one that was not set.
    const char* was = std::setlocale(LC_ALL, nullptr);
    saved_ = was ? was : "C";
    if (const char* p = std::getenv("LOCPATH")) savedPath_ = p, hadPath_ = true;
    if (tryInstalled()) return;
    dir_.emplace("sw-locale");
    std::error_code ec;
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (*dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // localedef can return a failure status for mere warnings and still write the locale. The
    // constructor therefore gives up only if the status is bad and the LC_NUMERIC file is missing
    // too; active() then stays false.
    if (std::system(cmd.c_str()) != 0 && !fs::exists(*dir_ / "de_DE.UTF-8" / "LC_NUMERIC", ec)) return;
    ::setenv("LOCPATH", dir_->path().c_str(), 1);
    active_ = tryInstalled();
  }
  // The body runs before the members are destroyed, so the private folder still exists while the
  // old locale is restored.
  ~CommaLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    if (hadPath_) ::setenv("LOCPATH", savedPath_.c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  // Tries the names in turn and leaves the process in the first locale that exists and really
  // writes a comma. A name that is found but uses a point is passed over, and the destructor
  // undoes that switch as well.
  bool tryInstalled() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return active_ = true;
    return false;
  }
  std::string saved_, savedPath_;
  bool hadPath_ = false;
  bool active_ = false;
  std::optional<testing::TempDir> dir_;  // a locale made here
};

TEST(PromoRecordsTest, RefreshTimeReadsAPointWhateverTheLocale) {
  std::vector<CpBanData> out;
  std::vector<std::string> notes;
  std::string error;
  bool ok = false;
  {
    // The inner block limits the comma locale to the call under test, so the checks after it run
    // in the old locale. GTEST_SKIP returns from the test, which also runs the destructor.
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma could be installed or made (Debian's locales)";
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    // The value is sent as text so that the record builder has to parse it itself. A parser that
    // follows the locale would stop at the point in "2.5" and give 2.
    ok = buildBanRecords(json::array({banner("com.maker.a", 1, "2.5")}).dump(), kPortrait, out, error, notes);
  }
  ASSERT_TRUE(ok) << error;
  EXPECT_FLOAT_EQ(out[0].BanRefrestTime, 2.5f);
}

TEST(PromoRecordsTest, OwnPackageAndNonPackageNamesAreLeftOutAndOrientationPicksTheAddress) {
  // The game's own record carries the skipTime "broken", which would refuse the document if it
  // were read, so the own package must be skipped before that. The number 12345 is taken as text
  // and fails as a package id, just like the script address, which makes two notes.
  const std::string doc = json::array({offer("com.maker.a", 1, 3), offer("org.sunnyward.game", 0, "broken"),
                                       offer("javascript:alert(1)", 0, 1), offer(12345, 0, 1), offer("com.maker.b", 2, "0")})
                              .dump();
  std::vector<CPData> out;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_TRUE(buildCpRecords(doc, kPortrait, out, error, notes)) << error;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].CpGamePackage, "com.maker.a");
  EXPECT_EQ(out[0].CloseBtnWait, 3);
  EXPECT_EQ(out[0].CpimageAdress, "https://p/cp.png");
  EXPECT_EQ(out[0].CpDescription, "A game");
  EXPECT_EQ(out[1].CloseBtnWait, 0);
  EXPECT_EQ(notes.size(), 2u) << "one line for each name that is not a package id, none for our own";
  // Cleared so that a portrait record left at index 0 cannot answer for the landscape one.
  out.clear();
  notes.clear();
  ASSERT_TRUE(buildCpRecords(doc, kLandscape, out, error, notes));
  EXPECT_EQ(out[0].CpimageAdress, "https://l/cp.png");

  std::vector<CpBanData> bans;
  ASSERT_TRUE(buildBanRecords(json::array({banner("com.maker.a", 1, 1)}).dump(), kLandscape, bans, error, notes));
  EXPECT_EQ(bans[0].BanImageAdress, "https://l/ban.png");
}

TEST(PromoRecordsTest, ADocumentThatBreaksTheRulesIsRefusedWhole) {
  // The landscape address is removed although the document is read in portrait: both addresses are
  // required whichever way the screen is held.
  json missing = banner("com.maker.b", 1, 1);
  missing.erase("LandscapeBANimageAdress");
  json caseChanged = banner("com.maker.b", 1, 1);
  caseChanged.erase("refreshTime");
  // The value is kept under a key that differs in its first letter's case, so this document fails
  // if and only if keys are matched exactly.
  caseChanged["RefreshTime"] = 1;
  json objectAddress = banner("com.maker.b", 1, 1);
  objectAddress["PortraitBANimageAdress"] = json::object();
  const json good = banner("com.maker.a", 1, 1);
  // Most cases put a sound element before the bad one, so a builder that added records as it went
  // would leave one in out and fail the check below. A package name of true refuses the document,
  // whereas a name that is merely no package id drops its own record.
  const std::string cases[] = {
      "",
      "not json",
      "{\"packageName\": \"com.maker.a\"}",
      "[" + good.dump() + ", \"text\"]",
      "[" + good.dump() + ", null]",
      json::array({good, missing}).dump(),
      json::array({good, caseChanged}).dump(),
      json::array({good, objectAddress}).dump(),
      json::array({good, banner(true, 1, 1)}).dump(),
      "[" + good.dump() + ",]",
  };
  for (const std::string& doc : cases) {
    std::vector<CpBanData> out;
    std::vector<std::string> notes;
    std::string error;
    EXPECT_FALSE(buildBanRecords(doc, kPortrait, out, error, notes)) << doc;
    EXPECT_TRUE(out.empty()) << doc;
    EXPECT_FALSE(error.empty()) << doc;
  }
  std::vector<CpBanData> out;
  std::vector<std::string> notes;
  std::string error;
  // An empty array is a valid document with nothing in it, unlike the empty text above.
  EXPECT_TRUE(buildBanRecords("[]", kPortrait, out, error, notes));
  EXPECT_TRUE(out.empty());
}

// Every key of every document is required, spelt as documented; the message names the first
// one missing in the document's reading order.
TEST(PromoRecordsTest, EveryDocumentKeyIsRequiredAndTheFirstMissingOneIsNamed) {
  struct Case {
    const char* kind;
    std::vector<const char*> removed;
    const char* named;
  };
  // The rows that remove two keys list them against the reading order, and json writes its keys
  // sorted by name. Without description and skipTime, skipTime must be named, so neither the order
  // in the file nor the alphabet decides.
  const Case cases[] = {
      {"icon", {"packageName"}, "packageName"},
      {"icon", {"priority"}, "priority"},
      {"icon", {"imageAdress"}, "imageAdress"},
      {"icon", {"refreshTime"}, "refreshTime"},
      {"banner", {"packageName"}, "packageName"},
      {"banner", {"priority"}, "priority"},
      {"banner", {"PortraitBANimageAdress"}, "PortraitBANimageAdress"},
      {"banner", {"LandscapeBANimageAdress"}, "LandscapeBANimageAdress"},
      {"banner", {"refreshTime"}, "refreshTime"},
      {"offer", {"packageName"}, "packageName"},
      {"offer", {"priority"}, "priority"},
      {"offer", {"skipTime"}, "skipTime"},
      {"offer", {"PortraitCPimageAdress"}, "PortraitCPimageAdress"},
      {"offer", {"LandscapeCPimageAdress"}, "LandscapeCPimageAdress"},
      {"offer", {"description"}, "description"},
      {"offer", {"description", "skipTime"}, "skipTime"},
      {"offer", {"LandscapeCPimageAdress", "priority"}, "priority"},
      {"banner", {"refreshTime", "LandscapeBANimageAdress"}, "LandscapeBANimageAdress"},
  };
  for (const auto& c : cases) {
    const std::string kind = c.kind;
    json element = kind == "icon" ? icon("com.maker.a", 1, 1) : kind == "banner" ? banner("com.maker.a", 1, 1)
                                                                                : offer("com.maker.a", 1, 1);
    for (const char* key : c.removed) element.erase(key);
    const std::string doc = json::array({element}).dump();
    SCOPED_TRACE(doc);
    std::vector<std::string> notes;
    std::string error;
    // Starts as true so that the check below fails unless a builder really returned false.
    bool ok = true;
    if (kind == "icon") {
      std::vector<CpIconData> out;
      ok = buildIconRecords(doc, kLandscape, out, error, notes);
    } else if (kind == "banner") {
      std::vector<CpBanData> out;
      ok = buildBanRecords(doc, kLandscape, out, error, notes);
    } else {
      std::vector<CPData> out;
      ok = buildCpRecords(doc, kLandscape, out, error, notes);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, std::string("element 0: has no \"") + c.named + "\"");
  }
}

TEST(PromoRecordsTest, SortIsAscendingAndKeepsDocumentOrderForTies) {
  std::vector<CpIconData> in;
  // The entries are p0 to p6 in document order. The priority -5 puts p4 first, the three with
  // priority 1 keep their order p1, p3, p6, then come p2 and p5 with 2, and p0 with 3 is last. An
  // unstable sort could swap the ties.
  const int priorities[] = {3, 1, 2, 1, -5, 2, 1};
  for (int i = 0; i < 7; ++i) in.push_back({1, priorities[i], "", "com.maker.p" + std::to_string(i)});
  std::vector<std::string> order;
  for (const auto& r : sortIconRecords(in)) order.push_back(r.iconGamePackage);
  EXPECT_EQ(order, (std::vector<std::string>{"com.maker.p4", "com.maker.p1", "com.maker.p3", "com.maker.p6", "com.maker.p2",
                                             "com.maker.p5", "com.maker.p0"}));
  std::vector<CPData> cps{{3, "", "c", "", 0}, {1, "", "a", "", 0}, {2, "", "b", "", 0}};
  std::vector<std::string> cpOrder;
  for (const auto& r : sortCpRecords(cps)) cpOrder.push_back(r.CpGamePackage);
  EXPECT_EQ(cpOrder, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace sw
