// The sample documents in assets/promo-sample: every record is usable and every picture it
// names is there, decodes, and has the size its sprite is cut at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "ads/PromoRecords.h"
#include "ads/RemoteAds.h"
#include "platform/net/PictureDecoder.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
// The path starts at the source tree, so the samples are found whatever folder the tests run from.
const fs::path kSample = fs::path(SW_SOURCE_DIR) / "assets" / "promo-sample";

using testing::readFile;

// The picture an address names, served from the sample folder.
void expectPicture(const std::string& address, int w, int h) {
  const std::string prefix = "http://127.0.0.1:8765/";
  // Searching backwards from position 0 makes this a "starts with" check. No request is made: what
  // follows the prefix is read as a path below kSample, so an address with another host or port
  // fails here.
  ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
  const std::string bytes = readFile(kSample / address.substr(prefix.size()));
  ASSERT_FALSE(bytes.empty()) << address;
  DecodedPicture p;
  std::string error;
  ASSERT_TRUE(decodePicture({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, p, error)) << error;
  EXPECT_EQ(p.width, w) << address;
  EXPECT_EQ(p.height, h) << address;
}

TEST(PromoSampleTest, DocumentsBuildAndTheirPicturesFitTheirCuts) {
  std::vector<std::string> notes;
  std::string error;
  // Offers and banners name different pictures of different sizes per orientation, so the
  // documents are built twice. Icons have one picture and one size, and are checked against the
  // same numbers both times.
  for (bool portrait : {true, false}) {
    const RecordContext ctx{"org.sunnyward.game", portrait};
    std::vector<CPData> offers;
    ASSERT_TRUE(buildCpRecords(readFile(kSample / "CustomCP.json"), ctx, offers, error, notes)) << error;
    // The count catches a sample record that was left out without refusing the document. Adding a
    // record to a sample means raising the number here.
    ASSERT_EQ(offers.size(), 3u);
    for (const auto& r : offers)
      expectPicture(r.CpimageAdress, portrait ? RemoteAds::kOfferPortraitW : RemoteAds::kOfferLandscapeW,
                    portrait ? RemoteAds::kOfferPortraitH : RemoteAds::kOfferLandscapeH);
    std::vector<CpBanData> banners;
    ASSERT_TRUE(buildBanRecords(readFile(kSample / "CustomBanner.json"), ctx, banners, error, notes)) << error;
    ASSERT_EQ(banners.size(), 3u);
    for (const auto& r : banners)
      expectPicture(r.BanImageAdress, portrait ? RemoteAds::kBannerPortraitW : RemoteAds::kBannerLandscapeW,
                    portrait ? RemoteAds::kBannerPortraitH : RemoteAds::kBannerLandscapeH);
    std::vector<CpIconData> icons;
    ASSERT_TRUE(buildIconRecords(readFile(kSample / "CustomMoreGames.json"), ctx, icons, error, notes)) << error;
    ASSERT_EQ(icons.size(), 3u);
    for (const auto& r : icons) expectPicture(r.iconImageAdress, RemoteAds::kIconSize, RemoteAds::kIconSize);
  }
  // A sample record whose package name is not a package id would leave a line here.
  EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace sw
