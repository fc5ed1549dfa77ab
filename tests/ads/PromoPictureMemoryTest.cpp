// What the promotion's pictures may cost: each is kept only as far as its sprite shows it,
// one larger than any place shows is not decoded, and each kind's pictures share a budget,
// past which a record keeps its place with its template's picture.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/TestPictures.h"
#include "../support/EngineWorld.h"
#include "../support/Files.h"
#include "../support/LoopbackServer.h"
#include "../support/TempDir.h"
#include "ads/PromoRecords.h"
#include "ads/RemoteAds.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/ui/PictureStore.h"
#include "platform/ui/UIImage.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

// PNG protects each chunk with a CRC over its type and data but not its length field, so the
// caller passes those two joined. The 0 is zlib's starting value for a new checksum.
uint32_t crc(const std::string& typeAndData) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size())));
}

// Most significant byte first, as PNG stores its integers. Each cast keeps the low 8 bits of the
// shifted value, so 4096 (0x00001000) becomes the bytes 00 00 10 00.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum also covers the type. An empty chunk such
// as IEND is therefore a length of 0, its type and a CRC, 12 bytes in all.
std::string chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
}

// A whole, sound RGBA PNG of one colour, however large: a few kilobytes on the wire.
std::string solidPng(int w, int h) {
  // Each PNG row is one filter byte followed by w * 4 colour bytes. Filling with zeros already
  // gives every row filter 0 (none), so the loop below writes pixels and leaves the first byte of
  // each row alone. For 4096 x 4096 this is 4096 * 16385 = 67,112,960 bytes before packing.
  std::string raw(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * 4), '\0');
  for (size_t y = 0; y < static_cast<size_t>(h); ++y)
    for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
      char* p = &raw[y * (1 + static_cast<size_t>(w) * 4) + 1 + x * 4];
      p[0] = '\x40', p[1] = '\x80', p[2] = '\x20', p[3] = '\xFF';
    }
  // compress2 takes the buffer's capacity in size and puts the packed length there, so the buffer
  // starts at zlib's worst case and is cut to the real length afterwards. Without that resize,
  // unused bytes would end up inside IDAT.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                      static_cast<uLong>(raw.size()), 9),
            Z_OK);
  packed.resize(size);
  // After width and height come bit depth 8, colour type 6 (RGBA), and zeros for compression,
  // filter and interlace. The explicit length 5 is needed because a plain C string would end at
  // the first zero byte.
  const std::string header = be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

// The game as the app boots it on the shipped assets, its promotion served by a local server.
class PromoGame {
 public:
  struct Pictures {
    int icons = 0, banners = 0, offers = 0;
    std::string icon, banner, offer;  // the file every record of that kind names
  };

  // The order matters: pictures and documents are put on the server first, then the settings that
  // point at them are written, and the app boots last. A constructor cannot use ASSERT_*, so the
  // outcome of boot() is stored, and each test checks booted() before anything else.
  explicit PromoGame(const Pictures& p) {
    // Every record names a picture of its own address, as a server's would.
    auto picture = [&](const char* kind, int i, const std::string& body) {
      const std::string path = std::string("/") + kind + "/" + std::to_string(i) + ".png";
      server_.set(path, {200, body});
      return server_.url(path);
    };
    json icons = json::array(), banners = json::array(), offers = json::array();
    for (int i = 0; i < p.icons; ++i)
      icons.push_back({{"packageName", "com.maker.icon" + std::to_string(i)}, {"priority", i},
                       {"imageAdress", picture("icon", i, p.icon)}, {"refreshTime", 3}});
    // The landscape address has to be there because a record without it refuses the whole
    // document, but nothing is served at it. The game runs in portrait, so the portrait address is
    // the one read.
    for (int i = 0; i < p.banners; ++i)
      banners.push_back({{"packageName", "com.maker.banner" + std::to_string(i)}, {"priority", i},
                         {"PortraitBANimageAdress", picture("banner", i, p.banner)},
                         {"LandscapeBANimageAdress", server_.url("/banner/none.png")}, {"refreshTime", 3}});
    for (int i = 0; i < p.offers; ++i)
      offers.push_back({{"packageName", "com.maker.offer" + std::to_string(i)}, {"priority", i}, {"skipTime", 3},
                        {"PortraitCPimageAdress", picture("offer", i, p.offer)},
                        {"LandscapeCPimageAdress", server_.url("/offer/none.png")},
                        {"description", "offer " + std::to_string(i)}});
    server_.set("/CustomMoreGames.json", {200, icons.dump()});
    server_.set("/CustomBanner.json", {200, banners.dump()});
    server_.set("/CustomCP.json", {200, offers.dump()});
    const json settings = {
        {"ads", {{"bannerId", "promo-test-banner"}, {"simulation", {{"banner", {{"fill", false}}}}}}},
        {"crossPromo", {{"customCp", server_.url("/CustomCP.json")}, {"customBanner", server_.url("/CustomBanner.json")},
                        {"customMoreGames", server_.url("/CustomMoreGames.json")}}}};
    AppOptions options;
    options.assetRoot = kAssets;
    options.dataDir = dir_ / "data";
    options.configFile = dir_ / "settings.json";
    testing::writeFile(options.configFile, settings.dump());
    app_ = std::make_unique<GameApp>(options);
    Services& s = app_->engine().services();
    s.portrait = true;
    s.screenWidth = 900;
    s.screenHeight = 1600;
    // The trace is attached before boot() so that messages logged during start-up are counted too.
    trace_.emplace(app_->engine());
    booted_ = app_->boot(error_);
  }
  // The app goes first, while the trace attached to its engine, the server and the data folder it
  // uses still exist.
  ~PromoGame() { app_.reset(); }

  bool booted() const { return booted_; }
  const std::string& error() const { return error_; }
  Engine& engine() { return app_->engine(); }
  RemoteAds& promo() { return *RemoteAds::Instance(engine()); }
  bool stepUntil(const std::function<bool()>& done, double seconds = 60) {
    return testing::stepUntil(engine(), done, seconds);
  }
  std::vector<std::string> logs() const { return trace_->texts("log"); }
  // Counts log entries that contain the text, not occurrences: an entry holding it twice adds 1.
  int logsContaining(const std::string& part) const {
    int n = 0;
    for (const std::string& t : trace_->texts("log")) n += t.find(part) != std::string::npos;
    return n;
  }

 private:
  testing::TempDir dir_{"sw-promo-memory"};
  testing::LoopbackServer server_;
  std::optional<testing::TraceLog> trace_;
  std::unique_ptr<GameApp> app_;
  bool booted_ = false;
  std::string error_;
};

// An entry whose picture was refused or left out still exists but has an empty override sprite, so
// it adds 0, as does a null reference.
int withPicture(const std::vector<Ref<UIImage>>& images) {
  int n = 0;
  for (const auto& i : images) n += i && !i->overrideSprite().empty();
  return n;
}

TEST(PromoPictureMemoryTest, PicturesLargerThanAnyPlaceShowsAreNotDecoded) {
  // Decoded, this is 4096 * 4096 * 4 = 67,108,864 bytes. One flat colour packs to far less than
  // the 400 KB checked here, so the size of the download gives no hint of what decoding would
  // cost.
  const std::string huge = solidPng(4096, 4096);
  ASSERT_LT(huge.size(), 400u << 10) << "small on the wire, 64 MB decoded";
  PromoGame g({3, 3, 3, huge, huge, huge});
  ASSERT_TRUE(g.booted()) << g.error();
  // Offers are the last of the three stages, so once isCpOn holds the icons and banners have been
  // dealt with as well.
  ASSERT_TRUE(g.stepUntil([&] { return g.promo().isCpOn; }));
  RemoteAds& r = g.promo();
  // Every record keeps its place (its template's picture); nothing was kept of the pictures.
  EXPECT_EQ(r.ChangingIcons.size(), 3u);
  EXPECT_EQ(r.ChangingBan.size(), 3u);
  EXPECT_EQ(r.CP_images.size(), 3u);
  EXPECT_EQ(withPicture(r.ChangingIcons) + withPicture(r.ChangingBan) + withPicture(r.CP_images), 0);
  // Three records of each of three kinds, each with its own address, give nine refusals: one
  // message per picture.
  EXPECT_EQ(g.logsContaining("4096 x 4096 pixels is more than its place can show (1600 x 1600)"), 9);
  EXPECT_EQ(PictureStore::instance(g.engine()).bytes(), 0u);
}

TEST(PromoPictureMemoryTest, EachPictureIsKeptAsFarAsItsSpriteShowsAndEachKindWithinItsBudget) {
  // Sized so that a few records of each kind are past their kind's budget.
  constexpr int kIconBytes = RemoteAds::kIconSize * RemoteAds::kIconSize * 4;
  constexpr int kBannerBytes = RemoteAds::kBannerPortraitW * RemoteAds::kBannerPortraitH * 4;
  constexpr int kOfferBytes = RemoteAds::kOfferPortraitW * RemoteAds::kOfferPortraitH * 4;
  // Whole-number division gives how many full-size pictures fit. With an icon side of 512 and a
  // budget of 16 * 1,048,576 bytes, one icon takes 512 * 512 * 4 = 1,048,576 bytes, so 16 fit and
  // the test serves 18.
  const int iconsFit = static_cast<int>(RemoteAds::kIconBudgetBytes / kIconBytes);
  const int bannersFit = static_cast<int>(RemoteAds::kBannerBudgetBytes / kBannerBytes);
  const int offersFit = static_cast<int>(RemoteAds::kOfferBudgetBytes / kOfferBytes);
  // The source of 1600 x 1600 is exactly the largest size accepted, so each picture is decoded and
  // then cut. Two records beyond the budget show that the later ones are left without a picture.
  PromoGame g({iconsFit + 2, bannersFit + 2, offersFit + 2, solidPng(1600, 1600), solidPng(1600, 1600),
               solidPng(1600, 1600)});
  ASSERT_TRUE(g.booted()) << g.error();
  ASSERT_TRUE(g.stepUntil([&] { return g.promo().isCpOn; }));
  RemoteAds& r = g.promo();
  EXPECT_EQ(withPicture(r.ChangingIcons), iconsFit);
  EXPECT_EQ(withPicture(r.ChangingBan), bannersFit);
  EXPECT_EQ(withPicture(r.CP_images), offersFit);
  EXPECT_EQ(r.ChangingIcons.size(), static_cast<size_t>(iconsFit + 2)) << "every record keeps its place";
  EXPECT_EQ(r.CP_images.size(), static_cast<size_t>(offersFit + 2));
  // Two icons are past the budget but one message is expected: it is logged once for the kind, not
  // once per record. The same holds for banners and offers.
  EXPECT_EQ(g.logsContaining("RemoteAds: the icons' pictures have used their 16 MB"), 1);
  EXPECT_EQ(g.logsContaining("RemoteAds: the banners' pictures have used their 8 MB"), 1);
  EXPECT_EQ(g.logsContaining("RemoteAds: the offers' pictures have used their 48 MB"), 1);
  // The sprite's picture is the sprite: nothing beyond the cut is held.
  for (const auto* list : {&r.ChangingIcons, &r.ChangingBan, &r.CP_images})
    for (const auto& i : *list) {
      const UISprite& s = i->overrideSprite();
      if (s.empty()) continue;
      // A sprite that merely pointed into the full 1600 x 1600 picture would look the same on
      // screen but keep all of it in memory. Equal sizes and a matching byte count show that just
      // the cut part is held.
      EXPECT_EQ(s.picture->width, s.width);
      EXPECT_EQ(s.picture->height, s.height);
      EXPECT_EQ(s.picture->rgba.size(), static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
    }
  EXPECT_EQ(r.CP_images[0]->overrideSprite().width, RemoteAds::kOfferPortraitW);
  EXPECT_EQ(r.CP_images[0]->overrideSprite().height, RemoteAds::kOfferPortraitH);
  const size_t budgets = RemoteAds::kIconBudgetBytes + RemoteAds::kBannerBudgetBytes + RemoteAds::kOfferBudgetBytes;
  EXPECT_LE(PictureStore::instance(g.engine()).bytes(), budgets);
}

// Pictures the size of their places are shown whole, as before.
TEST(PromoPictureMemoryTest, OrdinaryPicturesAreShownWhole) {
  // One picture for each kind at an ordinary size: a square icon, a banner of 737 x 116 and an
  // offer filling the 900 x 1600 screen. The checks below expect full width and height and no
  // message about a used-up budget.
  PromoGame g({3, 3, 3, testing::makePng(512, 512), testing::makePng(737, 116), testing::makePng(900, 1600)});
  ASSERT_TRUE(g.booted()) << g.error();
  ASSERT_TRUE(g.stepUntil([&] { return g.promo().isCpOn; }));
  RemoteAds& r = g.promo();
  EXPECT_EQ(withPicture(r.ChangingIcons), 3);
  EXPECT_EQ(withPicture(r.ChangingBan), 3);
  EXPECT_EQ(withPicture(r.CP_images), 3);
  EXPECT_EQ(r.CP_images[2]->overrideSprite().width, 900);
  EXPECT_EQ(r.ChangingBan[1]->overrideSprite().height, 116);
  EXPECT_EQ(g.logsContaining("budget"), 0);
  EXPECT_EQ(g.logsContaining("have used their"), 0);
}

// Not about memory, but about the same documents: a key written twice counts with its last
// value, the rule servers may rely on.
TEST(PromoDocumentTest, AKeyWrittenTwiceCountsWithItsLastValue) {
  // Written as raw text because a json object cannot hold the same key twice. Both priority (5,
  // then 1) and packageName are repeated, with other keys in between.
  const std::string doc = R"([{"packageName": "com.maker.first", "priority": 5, "imageAdress": "http://a/1.png",
                               "refreshTime": 3, "priority": 1, "packageName": "com.maker.last"}])";
  std::vector<CpIconData> out;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_TRUE(buildIconRecords(doc, RecordContext{"org.own.game", true}, out, error, notes)) << error;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].iconGamePackage, "com.maker.last");
  EXPECT_EQ(out[0].iconPriority, 1);
}

}  // namespace
}  // namespace sw
