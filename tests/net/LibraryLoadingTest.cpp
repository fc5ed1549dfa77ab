// The download and picture libraries are loaded by name when first needed: every function the
// game calls must be found, and a library that cannot be loaded must fail the download or the
// picture with a reason, never the game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/Files.h"
#include "../support/RunGame.h"
#include "../support/TempDir.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/SdlImageLibrary.h"
#include "platform/net/SharedLibrary.h"

namespace sw {
namespace {

struct LookupCase {
  const char* soname;
  const char* function;
  bool found;
  const char* error;  // what the error starts with when not found
};

TEST(SharedLibraryTest, FindsFunctionsAndSaysWhyNot) {
  const LookupCase cases[] = {
      {"libc.so.6", "strlen", true, ""},
      {"libc.so.6", "sw_no_such_function", false, "libc.so.6 has no sw_no_such_function ("},
      {"libsunnyward-absent.so.0", "strlen", false, "cannot load libsunnyward-absent.so.0: "},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.function);
    SharedLibrary lib(c.soname);
    std::string error;
    size_t (*fn)(const char*) = nullptr;
    const bool found = lib.open(error) && lib.bind(fn, c.function, error);
    EXPECT_EQ(found, c.found);
    if (c.found) {
      ASSERT_NE(fn, nullptr);
      EXPECT_EQ(fn("ward"), 4u);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      EXPECT_GT(error.size(), std::strlen(c.error)) << "no reason given";
    }
  }
}

// The system's libraries (Debian's libcurl4 and libsdl2-image) have every function named in
// the tables, and answer the same table on every call.
TEST(SharedLibraryTest, TheSystemLibrariesLoadWhole) {
  std::string error;
  const CurlLibrary* curl = CurlLibrary::load(error);
  ASSERT_NE(curl, nullptr) << error;
  EXPECT_EQ(CurlLibrary::load(error), curl);
  EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
  const SdlImageLibrary* image = SdlImageLibrary::load(error);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(SdlImageLibrary::load(error), image);
}

// The game with a libcurl that cannot be loaded (a broken file found first by the loader): the
// first download fails at once, naming the library and why, and the run goes on to its end.
TEST(SharedLibraryTest, AGameWithoutLibcurlFailsItsDownloadsNotItself) {
  testing::TempDir dir("sw-nocurl");
  testing::writeFile(dir / "libs" / "libcurl.so.4", "not a library");
  testing::writeFile(dir / "settings.json",
                     R"({"crossPromo": {"customMoreGames": "http://127.0.0.1:9/CustomMoreGames.json"}})");
  testing::writeFile(dir / "script.txt", "frames 30\n");
  const auto run = testing::runProgram({SW_GAME_BINARY, "--headless", "--scene", "MainMenu", "--script",
                                        (dir / "script.txt").string(), "--config", (dir / "settings.json").string(),
                                        "--data-dir", (dir / "data").string()},
                                       {"LD_LIBRARY_PATH=" + (dir / "libs").string()}, dir);
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string failed =
      R"("kind":"http","what":"failed","url":"http://127.0.0.1:9/CustomMoreGames.json","type":"document",)"
      R"("error":"cannot start a download: cannot load libcurl.so.4: )";
  EXPECT_NE(run.out.find(failed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"kind\":\"scene\",\"name\":\"MainMenu\""), std::string::npos);
}

}  // namespace
}  // namespace sw
