// Every reader of outside JSON (settings, remote settings, promotion documents, scenes) reads
// the whole text: a NUL byte after a complete value must not hide what follows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/PromoRecords.h"
#include "platform/core/Errors.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/GameConfig.h"
#include "platform/services/RemoteSettings.h"

namespace sw {
namespace {

using namespace std::string_literals;

// One entry adapts one reader to a common call, so a single test body can serve readers that
// report refusals in different ways.
struct Reader {
  const char* name;
  std::string valid;  // a complete document the reader accepts
  // Reads the text: true when accepted; `why` gets the refusal.
  std::function<bool(const std::string& text, std::string& why)> read;
};
// GoogleTest finds this by argument lookup when it prints a parameter; without it the parameter
// would be shown as raw bytes.
void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

std::vector<Reader> readers() {
  return {
      {"Settings", R"({"ads": {"enabled": true}})",
       [](const std::string& text, std::string& why) {
         GameConfig config;
         const bool ok = config.loadText(text, "settings.json");
         why = config.error();
         return ok;
       }},
      {"RemoteSettings", R"({"Ad_Scene_3": 1})",
       [](const std::string& text, std::string& why) {
         RemoteSettings remote;
         // This reader explains itself only through its log callback, so the lines are joined into
         // the reason.
         return remote.loadText(text, "remote.json", [&](std::string_view line) { why += std::string(line); });
       }},
      {"PromotionDocument",
       R"([{"packageName": "com.sunnyward.friends", "priority": 1, "refreshTime": 5,
            "PortraitBANimageAdress": "https://example.org/p.png", "LandscapeBANimageAdress": "https://example.org/l.png"}])",
       [](const std::string& text, std::string& why) {
         std::vector<CpBanData> out;
         std::vector<std::string> notes;
         // Requiring one record means the valid document must really yield its entry, not merely
         // parse.
         return buildBanRecords(text, RecordContext{"com.sunnyward.game", false}, out, why, notes) && out.size() == 1;
       }},
      {"Scene", R"({"objects": []})",
       [](const std::string& text, std::string& why) {
         // The scene parser refuses by throwing, so DataError is turned into false plus its text;
         // another exception type would escape and fail the test.
         try {
           SceneLoader::parseText(text, "Ward.json");
           return true;
         } catch (const DataError& e) {
           why = e.what();
           return false;
         }
       }},
  };
}

class JsonReaders : public ::testing::TestWithParam<Reader> {};

TEST_P(JsonReaders, RefuseANulByteAndWhatFollowsIt) {
  const Reader& r = GetParam();
  std::string why;
  // The untouched document must pass first, or a reader that refuses everything would pass the
  // checks below.
  ASSERT_TRUE(r.read(r.valid, why)) << "the valid document itself: " << why;
  // The s suffix keeps the full length of the literals. As plain C strings they would end at the
  // NUL, and the first two tails would be empty.
  for (const std::string& tail : {"\0"s, "\0{\"more\": 1}"s, "\n\0garbage"s}) {
    SCOPED_TRACE(testing::PrintToString(tail));
    why.clear();
    EXPECT_FALSE(r.read(r.valid + tail, why));
    EXPECT_NE(why.find("NUL byte"), std::string::npos) << why;
  }
}

// The reader's name becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Readers, JsonReaders, ::testing::ValuesIn(readers()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
