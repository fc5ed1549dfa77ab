// The cross-promotion against documents and pictures served by a local HTTP server: the
// three stages in order, records and rotations by priority, the offer's countdown, what a
// bad document or picture does, the touch blocker, and the click handlers.
#include "ads/RemoteAds.h"

#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/TestPictures.h"
#include "../support/EngineWorld.h"
#include "../support/Files.h"
#include "../support/LoopbackServer.h"
#include "../support/TempDir.h"
#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/input/PointerInput.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetClock.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RemoteSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::LoopbackServer;

// Used both as the running game's package id and inside the documents, so that the records
// carrying it are recognised as the game's own and left out.
constexpr const char* kOwnPackage = "org.sunnyward.game";

// The first scene's promotion canvas, wired as the game's scene wires it. Offer and banner
// templates are inactive objects of the scene (their buttons call RemoteAds); the icon
// template is a prefab.
json promoScene() {
  // The order of the children is relied on by position: the Frame is child 0 of the offer, and
  // inside it Close is child 0 and Countdown child 1, with the text of the seconds below that.
  // Image and button start disabled, so a copy shows nothing and takes no taps until its offer is
  // shown.
  auto offerTemplate = [](const char* id) {
    return json{{"id", id}, {"name", id}, {"components", json::array({
        {{"class", "UIElement"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
        {{"class", "UIImage"}, {"enabled", false}, {"sprite", "popup_frame"}},
        {{"class", "UIButton"}, {"enabled", false}, {"onClick", json::array({{{"target", {{"ref", "promo"}}}, {"method", "OnImageClick"}}})}}})},
      {"children", json::array({{{"name", "Frame"}, {"active", false}, {"children", json::array({
        {{"name", "Close"}, {"active", false}, {"components", json::array({
          {{"class", "UIElement"}, {"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}}, {"sizeDelta", {120, 120}}},
          {{"class", "UIButton"}, {"onClick", json::array({{{"target", {{"ref", "promo"}}}, {"method", "onCloseClick"}}})}}})}},
        {{"name", "Countdown"}, {"active", false}, {"children", json::array({
          {{"name", "Seconds"}, {"components", json::array({{{"class", "UIText"}}})}}})}}})}}})}};
  };
  // anchorY places the banner: 1 pins it to the top edge and 0 to the bottom. As with the offer,
  // image and button start disabled, so whether a banner shows is read from its image's enabled
  // flag.
  auto bannerTemplate = [](const char* id, float anchorY) {
    return json{{"id", id}, {"name", id}, {"components", json::array({
        {{"class", "UIElement"}, {"anchorMin", {0.5, anchorY}}, {"anchorMax", {0.5, anchorY}}, {"sizeDelta", {737, 116}}},
        {{"class", "UIImage"}, {"enabled", false}, {"sprite", "banner"}},
        {{"class", "UIButton"}, {"enabled", false}, {"onClick", json::array({{{"target", {{"ref", "promo"}}}, {"method", "OnBanClick"}}})}}})},
      {"children", json::array({{{"name", "Label"}, {"active", false}}, {{"name", "Border"}, {"active", false}}})}};
  };
  auto strip = [](const char* id) {
    return json{{"id", id}, {"name", id}, {"active", false}, {"components", json::array({{{"class", "UIImage"}}})}};
  };
  // The ids are what the refs of the RemoteAds component below point at, so an id and its ref must
  // change together. MyIcon sits inside IconButton because the button is reached as the holder's
  // parent: it takes the tap and bears the name of the icon being shown.
  json canvasChildren = json::array({
      {{"name", "Templates"}, {"active", false}, {"children", json::array({
        offerTemplate("CPImage_portrait"), offerTemplate("CPImage_landscape"),
        bannerTemplate("Banner_portrait", 1), bannerTemplate("BottomBan_portrait", 0),
        bannerTemplate("Banner_landscape", 1), bannerTemplate("BottomBan_landscape", 0)})}},
      {{"id", "cpHolder"}, {"name", "MyCPImage"}, {"components", json::array({
        {{"class", "UIElement"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}})}},
      {{"id", "banTop"}, {"name", "MyBanTop"}, {"active", false}, {"components", json::array({
        {{"class", "UIElement"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}})}},
      {{"id", "banBottom"}, {"name", "MyBanBottom"}, {"active", false}, {"components", json::array({
        {{"class", "UIElement"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}})}},
      strip("PortraitBg_Top"), strip("PortraitBg_Bottom"), strip("LandScapeBgTop"), strip("LandScapeBgBottom"),
      {{"name", "IconButton"}, {"active", false}, {"components", json::array({
        {{"class", "UIElement"}, {"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"anchoredPosition", {120, -120}},
         {"sizeDelta", {160, 160}}},
        {{"class", "UIButton"}, {"onClick", json::array({{{"target", {{"ref", "promo"}}}, {"method", "OnIconClick"}}})}}})},
       {"children", json::array({{{"id", "myIcon"}, {"name", "MyIcon"}, {"active", false}, {"components", json::array({{{"class", "UIElement"}}})}}})}},
      {{"id", "loadP"}, {"name", "Portrait_Loading"}, {"active", false}, {"components", json::array({{{"class", "UIImage"}}})}},
      {{"id", "loadL"}, {"name", "LandScape_Loading"}, {"active", false}, {"components", json::array({{{"class", "UIImage"}}})}},
      {{"id", "descrip"}, {"name", "Descrip"}, {"components", json::array({{{"class", "UIText"}}})}}});
  // Each field names an object of the scene by its id. icon_prefab is different: it is the plain
  // name of the prefab file PromoIcon.json that PromoWorld writes.
  json promo = {{"class", "RemoteAds"},
                {"CPImage_portraitPrefab", {{"ref", "CPImage_portrait"}}},
                {"CPImage_landscapePrefab", {{"ref", "CPImage_landscape"}}},
                {"Banner_portraitPrefab", {{"ref", "Banner_portrait"}}},
                {"BottomBan_portraitPrefab", {{"ref", "BottomBan_portrait"}}},
                {"Banner_landscapePrefab", {{"ref", "Banner_landscape"}}},
                {"BottomBan_landscapePrefab", {{"ref", "BottomBan_landscape"}}},
                {"PortraitBg_Top", {{"ref", "PortraitBg_Top"}}},
                {"PortraitBg_Bottom", {{"ref", "PortraitBg_Bottom"}}},
                {"LandScapeBgTop", {{"ref", "LandScapeBgTop"}}},
                {"LandScapeBgBottom", {{"ref", "LandScapeBgBottom"}}},
                {"MyIcon", {{"ref", "myIcon"}}},
                {"MyCPImage", {{"ref", "cpHolder"}}},
                {"icon_prefab", "PromoIcon"},
                {"MyBanTop", {{"ref", "banTop"}}},
                {"MyBanBottom", {{"ref", "banBottom"}}},
                {"LandScape_Loading", {{"ref", "loadL"}}},
                {"Portrait_Loading", {{"ref", "loadP"}}},
                {"Descrip", {{"ref", "descrip"}}}};
  // The Tool collider lies at the origin in front of the camera, so a touch in the middle of the
  // screen lands on it. The touch blocker test uses it as the thing behind the overlay.
  return {{"objects", json::array({
      {{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"components", json::array({{{"class", "Camera"}, {"orthographicSize", 8}}})}},
      {{"name", "AdManager"}, {"components", json::array({{{"class", "AdDirector"}, {"showBannerOnStart", false}}})}},
      {{"id", "promo"}, {"name", "PromoCanvas"}, {"components", json::array({{{"class", "Canvas"}}, promo})},
       {"children", canvasChildren}},
      {{"name", "Tool"}, {"components", json::array({{{"class", "BoxCollider"}, {"size", {4, 4, 1}}}})}}})}};
}

// Steps `engine` until `done` holds, for at most `seconds` of wall time.
template <class P>
bool stepUntil(Engine& engine, P done, double seconds = 15) {
  return testing::stepUntil(engine, done, seconds, std::chrono::microseconds(100));
}

// One running game with its promotion server: documents and pictures in a folder served on
// 127.0.0.1, the promotion scene, and every service RemoteAds reaches.
struct WorldOptions {
  // The struct stands outside PromoWorld because boot() takes it with the default argument {}. The
  // default values of a nested struct's members could not be used there, since they are not
  // available until the enclosing class is complete.
  bool portrait = true;
  bool online = true;
  // Each key of this object is set as a remote setting before the scene loads; empty means that no
  // setting is given.
  json remote = json::object();
};

// A test first puts documents and pictures on the server, then calls boot(), then steps the
// engine. engine(), promo(), http() and links() dereference pointers that boot() fills, so they
// must not be used before it, while url() and serve() work from the start.
class PromoWorld {
 public:
  using Options = WorldOptions;

  // The scene list, the scene and the icon prefab are written to a private asset folder, so the
  // test does not depend on the shipped scenes. The server starts here and not in boot(), because
  // the documents need its address beforehand.
  PromoWorld() : root_("sw-promo") {
    fs::create_directories(root_ / "assets" / "scenes");
    fs::create_directories(root_ / "assets" / "prefabs");
    fs::create_directories(root_ / "www");
    testing::writeFile(root_ / "assets" / "scenes" / "build.json", R"({"scenes": ["Promo"]})");
    testing::writeFile(root_ / "assets" / "scenes" / "Promo.json", promoScene().dump());
    testing::writeFile(root_ / "assets" / "prefabs" / "PromoIcon.json",
          R"({"name": "PromoIcon", "components": [{"class": "UIElement", "sizeDelta": [160, 160]},
              {"class": "UIImage", "sprite": "btn_more_games"}]})");
    server_ = std::make_unique<LoopbackServer>(root_ / "www");
  }
  ~PromoWorld() {
    engine_.reset();  // before the services it uses
    server_.reset();
  }

  LoopbackServer& server() { return *server_; }
  std::string url(const std::string& path) { return server_->url(path); }
  void serve(const std::string& file, const std::string& body) { testing::writeFile(root_ / "www" / file, body); }
  void servePicture(const std::string& file, int w, int h) { serve(file, testing::makePng(w, h)); }

  /// Boots the game on the promotion scene (its start steps run on the first step).
  void boot(Options o = {}) {
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    // The sink is set before anything else happens to the engine, so start-up lines are kept too.
    // Each line is one JSON object and is parsed on arrival; logs() and the tests then pick
    // entries by their kind.
    e.trace().setSink([this](const std::string& line) { trace_.push_back(json::parse(line)); });
    Services& s = e.services();
    // The size is swapped along with the flag so that the screen agrees with the orientation: 900
    // x 1600 or 1600 x 900.
    s.portrait = o.portrait;
    s.screenWidth = o.portrait ? 900 : 1600;
    s.screenHeight = o.portrait ? 1600 : 900;
    s.internetReachable = o.online;
    s.packageId = kOwnPackage;
    s.parentalGate = false;  // the store pages open at once; the grown-up check has its own tests
    json settings = {{"packageId", kOwnPackage},
                     {"links", {{"storeDetails", "https://store.example.org/details?id={package}"}}},
                     {"crossPromo", {{"customCp", url("/CustomCP.json")}, {"customBanner", url("/CustomBanner.json")},
                                     {"customMoreGames", url("/CustomMoreGames.json")}}}};
    // ASSERT_* returns without a value, so boot() has to stay a void function.
    ASSERT_TRUE(config_.loadText(settings.dump(), "settings.json")) << config_.error();
    s.config = &config_;
    for (auto it = o.remote.begin(); it != o.remote.end(); ++it) remote_.set(it.key(), *it);
    s.remote = &remote_;
    auto backend = std::make_unique<RecordingLinkBackend>();
    // LinkOpener takes ownership of the backend on the next line. The raw pointer is taken before
    // the move, lets links() read what was opened, and is valid as long as links_ lives.
    linkBackend_ = backend.get();
    links_ = std::make_unique<LinkOpener>(std::move(backend), [](std::string_view) {});
    s.links = links_.get();
    http_ = std::make_unique<HttpClient>(e);
    s.http = http_.get();
    ads_ = std::make_unique<AdNetwork>(e);
    s.ads = ads_.get();
    ASSERT_TRUE(e.scenes().setAssetRoot(root_ / "assets"));
    // The services are all in place by now, because the objects of the scene reach them through
    // the engine. No step has run yet, so a test can still change flags or the clock between
    // boot() and the first step.
    ASSERT_TRUE(e.scenes().loadNow("Promo"));
    promo_ = RemoteAds::Instance(e);
    ASSERT_NE(promo_, nullptr);
  }

  Engine& engine() { return *engine_; }
  RemoteAds& promo() { return *promo_; }
  AdDirector& director() { return *AdDirector::Instance(*engine_); }
  HttpClient& http() { return *http_; }
  const std::vector<std::string>& links() const { return linkBackend_->links(); }
  // Throws instead of returning null, so a wrong name ends the test with that name in the message.
  // Just active objects are found; hidden ones are reached through the fields of RemoteAds.
  GameObject& find(const char* name) {
    GameObject* o = engine_->find(name);
    if (!o) throw std::runtime_error(std::string("no active object ") + name);
    return *o;
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine_->step();
  }
  bool runUntil(const std::function<bool()>& done, double seconds = 15) { return stepUntil(*engine_, done, seconds); }
  /// Steps until nothing is downloading and a quarter second of game time passes without a request.
  void settle() {
    // The counter goes back to 0 whenever a request is running or queued, so the idle steps must
    // follow one another. It ends at 16 of them, about 0.27 s at 60 steps a second, which bridges
    // the short gaps between one download and the next.
    int quiet = 0;
    stepUntil(*engine_, [&] {
      quiet = (http_->inFlight() == 0 && http_->queued() == 0) ? quiet + 1 : 0;
      return quiet > 15;
    });
  }
  /// A tap through the pointer on the centre of the object's collider, as a finger does.
  void tap(GameObject& o) { testing::Finger(*engine_).tap(o); }
  std::vector<std::string> logs() const {
    std::vector<std::string> out;
    // Errors are taken together with ordinary log lines, so a test need not know which of the two
    // kinds a message was sent as.
    for (const auto& j : trace_)
      if (j["kind"] == "log" || j["kind"] == "error") out.push_back(j.value("text", ""));
    return out;
  }
  const std::vector<json>& trace() const { return trace_; }
  int logsContaining(const std::string& part) const {
    int n = 0;
    for (const auto& l : logs()) n += l.find(part) != std::string::npos;
    return n;
  }

 private:

  testing::TempDir root_;
  std::unique_ptr<LoopbackServer> server_;
  GameConfig config_;
  RemoteSettings remote_;
  // Not owned: it points into links_.
  RecordingLinkBackend* linkBackend_ = nullptr;
  std::unique_ptr<LinkOpener> links_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AdNetwork> ads_;
  // The engine's trace sink writes into this list, so the list is declared before the engine:
  // members are destroyed in reverse order, and the list must outlive the engine.
  std::vector<json> trace_;
  std::unique_ptr<Engine> engine_;
  RemoteAds* promo_ = nullptr;
};

// The three documents: priorities 3, 1, 2 with a tie at 1, the game's own package, and a
// package name that is not a package id. Pictures are named after their records.
struct Docs {
  // Priorities and times are given partly as numbers and partly as texts, since both forms are
  // accepted. The two records to be left out have priority 0, so if one slipped through it would
  // come first in every list. The usable icons stay up for 1.5, 1, 0.5 and 1 s in sorted order, a
  // round of 4 s.
  json icons = json::array({
      {{"packageName", "com.maker.three"}, {"priority", 3}, {"imageAdress", "ICON/three.png"}, {"refreshTime", "1"}},
      {{"packageName", kOwnPackage}, {"priority", 0}, {"imageAdress", "ICON/own.png"}, {"refreshTime", 1}},
      {{"packageName", "com.maker.one"}, {"priority", "1"}, {"imageAdress", "ICON/one.png"}, {"refreshTime", 1.5}},
      {{"packageName", "com.maker.two"}, {"priority", 2}, {"imageAdress", "ICON/two.png"}, {"refreshTime", "0.5"}},
      {{"packageName", "com.maker.oneb"}, {"priority", 1}, {"imageAdress", "ICON/oneb.png"}, {"refreshTime", 1}},
      {{"packageName", "https://evil.example/x y"}, {"priority", 0}, {"imageAdress", "ICON/evil.png"}, {"refreshTime", 1}}});
  // Each banner stays for 2 s, so a round of the three usable ones takes 6 s. The p- and l- in the
  // file names show later which orientation's address was fetched.
  json banners = json::array({
      {{"packageName", "com.maker.three"}, {"priority", 3}, {"PortraitBANimageAdress", "BAN/p-three.png"},
       {"LandscapeBANimageAdress", "BAN/l-three.png"}, {"refreshTime", 2}},
      {{"packageName", "com.maker.one"}, {"priority", 1}, {"PortraitBANimageAdress", "BAN/p-one.png"},
       {"LandscapeBANimageAdress", "BAN/l-one.png"}, {"refreshTime", 2}},
      {{"packageName", kOwnPackage}, {"priority", 1}, {"PortraitBANimageAdress", "BAN/p-own.png"},
       {"LandscapeBANimageAdress", "BAN/l-own.png"}, {"refreshTime", 2}},
      {{"packageName", "com.maker.two"}, {"priority", 2}, {"PortraitBANimageAdress", "BAN/p-two.png"},
       {"LandscapeBANimageAdress", "BAN/l-two.png"}, {"refreshTime", 2}}});
  // In sorted order the countdowns are 3 for One, 0 for Two and 2 for Three; the offer tests rely
  // on these numbers.
  json offers = json::array({
      {{"packageName", "com.maker.three"}, {"priority", 3}, {"skipTime", 2}, {"PortraitCPimageAdress", "CP/p-three.png"},
       {"LandscapeCPimageAdress", "CP/l-three.png"}, {"description", "Three"}},
      {{"packageName", "com.maker.one"}, {"priority", 1}, {"skipTime", "3"}, {"PortraitCPimageAdress", "CP/p-one.png"},
       {"LandscapeCPimageAdress", "CP/l-one.png"}, {"description", "One"}},
      {{"packageName", "com.maker.two"}, {"priority", 2}, {"skipTime", 0}, {"PortraitCPimageAdress", "CP/p-two.png"},
       {"LandscapeCPimageAdress", "CP/l-two.png"}, {"description", "Two"}}});

  // Addresses in the documents are paths; make them full addresses of the server.
  void publish(PromoWorld& w) {
    // Rewrites each address in place and puts a picture at it. Since the paths are replaced by
    // full addresses, publish() must run once per Docs, after a test has made its changes to the
    // documents. A missing or non-text address is passed over, which lets faulty documents through
    // unchanged.
    auto fix = [&](json& doc, std::initializer_list<const char*> keys) {
      for (auto& e : doc)
        for (const char* k : keys)
          if (e.contains(k) && e[k].is_string()) {
            const std::string path = e[k].get<std::string>();
            e[k] = w.url("/" + path);
            // One icon is made 600 pixels wide so that the cut to the icon size can be seen; the
            // other pictures are 48 x 40 and smaller than their places.
            w.servePicture(path, path.find("ICON/one.png") != std::string::npos ? 600 : 48, 40);
          }
    };
    fix(icons, {"imageAdress"});
    fix(banners, {"PortraitBANimageAdress", "LandscapeBANimageAdress"});
    fix(offers, {"PortraitCPimageAdress", "LandscapeCPimageAdress"});
    w.serve("CustomMoreGames.json", icons.dump());
    w.serve("CustomBanner.json", banners.dump());
    w.serve("CustomCP.json", offers.dump());
  }
};

// Entries are named after the package of their record, so the names show the order of the list. A
// null entry gives "?" instead of a crash, and the comparison then fails readably.
std::vector<std::string> namesOf(const std::vector<Ref<UIImage>>& images) {
  std::vector<std::string> n;
  for (const auto& i : images) n.push_back(i ? i->gameObject().name() : "?");
  return n;
}

const std::vector<std::string> kSorted3{"com.maker.one", "com.maker.two", "com.maker.three"};
// The icons one and oneb both have priority 1 and keep the order they have in the document.
const std::vector<std::string> kSortedIcons{"com.maker.one", "com.maker.oneb", "com.maker.two", "com.maker.three"};

TEST(RemoteAdsTest, StartUpRunsTheStagesInOrderOneRequestAtATime) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  EXPECT_TRUE(r.isIconOn);
  EXPECT_TRUE(r.isBannerOn);
  EXPECT_EQ(w.http().peakInFlight(), 1) << "one document or picture at a time";

  // Documents, then their pictures in sorted order; the game's own package and the bad
  // package name are never fetched.
  const std::vector<std::string> expected{
      "/CustomMoreGames.json", "/ICON/one.png", "/ICON/oneb.png", "/ICON/two.png", "/ICON/three.png",
      "/CustomBanner.json", "/BAN/p-one.png", "/BAN/p-two.png", "/BAN/p-three.png",
      "/CustomCP.json", "/CP/p-one.png", "/CP/p-two.png", "/CP/p-three.png"};
  // The server's own list is compared in full, so an extra request fails too: there may be none
  // for the landscape pictures, for the game's own package or for the record whose name is an
  // address.
  EXPECT_EQ(w.server().requests(), expected);
  // One message for the bad package name among the icons. The game's own records are dropped
  // without a word.
  EXPECT_EQ(w.logsContaining("is not a store package id"), 1);

  EXPECT_EQ(namesOf(r.ChangingIcons), kSortedIcons);
  EXPECT_EQ(namesOf(r.ChangingBan), kSorted3);
  EXPECT_EQ(namesOf(r.CP_images), kSorted3);
  ASSERT_EQ(r.cpSortedData.size(), 3u);
  EXPECT_EQ(r.cpSortedData[0].CloseBtnWait, 3);
  EXPECT_EQ(r.cpSortedData[0].CpimageAdress, w.url("/CP/p-one.png")) << "portrait addresses in portrait";
  // Index 2 is com.maker.two, whose refresh time was the text "0.5".
  EXPECT_FLOAT_EQ(r.IconSortedData[2].iconRefrestTime, 0.5f);

  // Sprites cut from the origin corner, never larger than the picture.
  const UISprite& big = r.ChangingIcons[0]->overrideSprite();
  // The served picture is 600 x 40. The width is cut to 512, while the height stays at 40 because
  // a sprite cannot take in more than the picture has.
  EXPECT_EQ(big.width, 512);
  EXPECT_EQ(big.height, 40);
  EXPECT_EQ(big.pivot, (Vec2{1, 0.5f}));
  const UISprite& ban = r.ChangingBan[0]->overrideSprite();
  EXPECT_EQ(ban.width, 48);
  EXPECT_EQ(ban.pivot, (Vec2{1, 1}));
  for (const auto& i : r.CP_images) EXPECT_FALSE(i->overrideSprite().empty());
  // The icons sit in their holder, scaled 1, anchored at its centre; the strips and holders show.
  for (const auto& i : r.ChangingIcons) {
    EXPECT_EQ(i->gameObject().parent().get(), r.MyIcon.get());
    EXPECT_EQ(i->gameObject().localScale(), (Vec3{1, 1, 1}));
  }
  EXPECT_TRUE(r.MyIcon->activeSelf());
  EXPECT_TRUE(r.MyBanTop->activeSelf());
  // Banners go to the top holder, so the bottom one must stay off.
  EXPECT_FALSE(r.MyBanBottom->activeSelf());
  // The banner objects are active from the start. Which one is seen depends on its image being
  // enabled, and that is what the rotation test looks at.
  for (const auto& b : r.ChangingBan) EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_TRUE(w.director().EnableCustomCP);
  EXPECT_TRUE(w.director().EnableCustomBanner);
  EXPECT_TRUE(w.director().EnableCustomIcon);
  EXPECT_EQ(w.engine().findByPath("PromoCanvas")->getComponent<Canvas>()->referenceResolution, (Vec2{900, 1600}));
}

TEST(RemoteAdsTest, RotationsFollowPriorityWithTiesInDocumentOrder) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  ASSERT_TRUE(r.isIconShowing) << "the icon rotation starts when the icons have arrived";
  r.HideCustomIcon();  // start both rotations from their first item
  r.IconID = 0;
  r.ShowCustomIcon();
  r.ShowCustomBanner();

  // Watch what the icon button is named after and which banner shows, over two rounds.
  std::vector<std::string> icons, banners;
  // The button is the parent of the icon holder and is renamed to the package of the icon on show,
  // so its name tells which icon is up.
  GameObject& button = *r.MyIcon->parent();
  // 660 steps are 11 s at 60 steps a second. Two icon rounds of 4 s need 8 s, and the fourth
  // banner comes up after 6 s, so both lists get as long as the checks below need.
  for (int i = 0; i < 60 * 11; ++i) {
    if (icons.empty() || icons.back() != button.name()) icons.push_back(button.name());
    std::string shown;
    // The names of all enabled banners are joined, so two showing at once would give a name that
    // matches none of the expected ones.
    for (const auto& b : r.ChangingBan)
      if (b->enabled()) shown += b->gameObject().name();
    if (!shown.empty() && (banners.empty() || banners.back() != shown)) banners.push_back(shown);
    // The step comes after the look, so the first items are noted before the rotation can move on.
    w.steps(1);
  }
  const std::vector<std::string> iconRound{"com.maker.one", "com.maker.oneb", "com.maker.two", "com.maker.three"};
  ASSERT_GE(icons.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(icons[i], iconRound[i % 4]) << i;
  ASSERT_GE(banners.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(banners[i], kSorted3[i % 3]) << i;
  EXPECT_TRUE(w.find("PortraitBg_Top").activeSelf());

  r.HideCustomBanner();
  EXPECT_FALSE(r.isBannerShowing);
  EXPECT_FALSE(r.PortraitBg_Top->activeSelf());
  for (const auto& b : r.ChangingBan) EXPECT_FALSE(b->enabled());
  r.HideCustomIcon();
  EXPECT_FALSE(button.activeSelf());
  const std::string before = button.name();
  // 200 steps are over 3 s, longer than the 1.5 s of the slowest icon, so a rotation still running
  // would have changed the name.
  w.steps(200);
  EXPECT_EQ(button.name(), before) << "a hidden icon does not rotate";
}

TEST(RemoteAdsTest, OfferCountdownThenCloseButtonAndTheNextOfferOnTheNextShow) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  // Both helpers go by the position of the children in the offer template: Frame is child 0,
  // Countdown is child 1 of the Frame, and its first child holds the digits.
  auto frameOf = [&](size_t i) -> GameObject& { return r.CP_images[i]->gameObject().child(0); };
  auto seconds = [&](size_t i) { return frameOf(i).child(1).child(0).getComponent<UIText>()->text; };

  r.ShowCustomCP();  // offer 0: skipTime 3
  EXPECT_TRUE(r.isFromCp);
  EXPECT_TRUE(r.CP_images[0]->enabled());
  EXPECT_FALSE(r.CP_images[1]->enabled());
  EXPECT_EQ(r.Descrip->text, "One");
  GameObject& close = frameOf(0).child(0);
  GameObject& countdown = frameOf(0).child(1);
  // The first number is read before any step because "3" has to be there as soon as the offer
  // shows.
  std::vector<std::string> shown{seconds(0)};
  for (int tick = 0; tick < 3; ++tick) {
    // A tick is exactly 60 steps: after 59 the close button must still be hidden. The first two
    // ticks give "2" and "1"; the third hides the countdown, so nothing is added, and brings up
    // the close button.
    w.steps(59);
    EXPECT_FALSE(close.activeSelf()) << "tick " << tick;
    w.steps(1);
    if (countdown.activeSelf()) shown.push_back(seconds(0));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_TRUE(close.activeSelf());
  EXPECT_FALSE(countdown.activeSelf());

  // Goes through the pointer rather than calling onCloseClick(), so the button's wiring in the
  // scene is checked as well.
  w.tap(close);
  EXPECT_FALSE(r.isFromCp);
  EXPECT_EQ(r.Descrip->text, "");
  EXPECT_FALSE(r.CP_images[0]->enabled());
  EXPECT_FALSE(frameOf(0).activeSelf());
  EXPECT_EQ(r.Ad_Id, 1);

  r.ShowCustomCP();  // offer 1: skipTime 0 shows the digit 0, then the close button after 1 s
  EXPECT_EQ(seconds(1), "0");
  EXPECT_EQ(r.Descrip->text, "Two");
  w.steps(59);
  EXPECT_FALSE(frameOf(1).child(0).activeSelf());
  w.steps(1);
  EXPECT_TRUE(frameOf(1).child(0).activeSelf());
  // Each close moves the rotation on, even when no offer is open. Ad_Id goes from 1 to 2 with the
  // first call, and the second carries it past the last of the three offers back to the start, so
  // the next offer is One again and Three is passed over.
  r.onCloseClick();
  r.onCloseClick();
  r.ShowCustomCP();
  EXPECT_EQ(r.Descrip->text, "One") << "the rotation wraps after the last offer";
}

// Under the children's rules an offer can be closed within 5 s, however long its document
// says its countdown is; with them off the document's count stands.
TEST(RemoteAdsTest, UnderTheChildrensRulesAnOfferClosesWithinFiveSeconds) {
  // The same countdown of 12 is shown under both settings: with families on it starts at 5, with
  // it off at 12.
  for (const auto& [families, shown] : {std::pair{true, "5"}, std::pair{false, "12"}}) {
    PromoWorld w;
    Docs docs;
    // Index 1 is the position in the document. After sorting by priority this offer is first. The
    // change has to come before publish(), which writes the documents out.
    docs.offers[1]["skipTime"] = 12;  // "One", the first offer shown
    docs.publish(w);
    w.boot();
    ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
    w.director().families = families;
    RemoteAds& r = w.promo();
    r.ShowCustomCP();
    ASSERT_EQ(r.Descrip->text, "One");
    GameObject& frame = r.CP_images[0]->gameObject().child(0);
    EXPECT_EQ(frame.child(1).child(0).getComponent<UIText>()->text, shown) << "families " << families;
    // 301 steps are 5 s and one step more. With a start at 5 the close button has just appeared;
    // with a start at 12 there are still about 7 s to go.
    w.steps(5 * 60 + 1);
    EXPECT_EQ(frame.child(0).activeSelf(), families) << "the close button after 5 s, families " << families;
  }
}

TEST(RemoteAdsTest, TouchBlockersFollowShowLoadingHideLoadingAndTheOffer) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  PointerInput& in = w.engine().input();
  // The centre of the 900 x 1600 screen, where the Tool object lies. The pick just below makes
  // sure that nothing covers it before the overlay is shown.
  const Vec2 middle{450, 800};
  ASSERT_EQ(in.pick(middle)->name(), "Tool");

  // Blockers are counted, so two calls need two releases. A single HideLoading() takes the
  // overlay's picture away but leaves one blocker in place.
  r.ShowLoading();
  r.ShowLoading();
  EXPECT_EQ(r.touchBlockerCount(), 2);
  EXPECT_TRUE(r.Portrait_Loading->activeSelf());
  EXPECT_EQ(in.pick(middle)->name(), "Main Camera") << "the blocker catches what was aimed at the tool";
  r.HideLoading();
  EXPECT_EQ(r.touchBlockerCount(), 1);
  EXPECT_FALSE(r.Portrait_Loading->activeSelf());

  r.ShowCustomCP();  // the offer takes the remaining blocker over
  // The offer takes on the blocker that is already there instead of adding one, so the count stays
  // at 1. From here it belongs to the offer, and HideLoading() must not release it.
  EXPECT_EQ(r.touchBlockerCount(), 1);
  r.HideLoading();
  EXPECT_EQ(r.touchBlockerCount(), 1) << "hiding the overlay while an offer is up keeps the blocker";
  // Each ShowLoading() also sets a HideLoading() for 3 s later. 181 steps let both of them run,
  // and the count must stay at 1 because the offer is still open.
  w.steps(3 * 60 + 1);  // both delayed HideLoading calls run while the offer is up
  EXPECT_EQ(r.touchBlockerCount(), 1);
  r.onCloseClick();
  EXPECT_EQ(r.touchBlockerCount(), 0);
  // A second close finds nothing to release, and the count must stop at 0 rather than go below it.
  r.onCloseClick();
  EXPECT_EQ(r.touchBlockerCount(), 0);
  EXPECT_EQ(in.pick(middle)->name(), "Tool");

  r.ShowLoading();
  // 178 steps are just short of 3 s and the blocker must still hold; the three steps after it
  // bring the total to 181, past the moment the overlay hides itself.
  w.steps(3 * 60 - 2);
  EXPECT_EQ(r.touchBlockerCount(), 1);
  w.steps(3);
  EXPECT_EQ(r.touchBlockerCount(), 0) << "the overlay hides itself after 3 s";
  EXPECT_FALSE(r.Portrait_Loading->activeSelf());
}

TEST(RemoteAdsTest, ABadDocumentStopsItsStageAndTheLaterOnes) {
  struct Case {
    const char* name;
    const char* file;  // the document that is broken
    std::string body;  // empty: not served at all (404)
    const char* logPart;
  };
  // The address "x" leads to no picture, which does not matter here: a picture that fails does not
  // stop its stage, so any stage that stays off was stopped by its document.
  const json goodIcon = {{"packageName", "com.maker.one"}, {"priority", 1}, {"imageAdress", "x"}, {"refreshTime", 1}};
  const json goodBanner = {{"packageName", "com.maker.one"}, {"priority", 1}, {"PortraitBANimageAdress", "x"},
                           {"LandscapeBANimageAdress", "x"}, {"refreshTime", 1}};
  const json goodOffer = {{"packageName", "com.maker.one"}, {"priority", 1}, {"skipTime", 1}, {"PortraitCPimageAdress", "x"},
                          {"LandscapeCPimageAdress", "x"}, {"description", "d"}};
  // Gives a one-element document with a single key changed; a null value takes the key out
  // altogether instead of writing null.
  auto with = [](json e, const char* key, json v) {
    if (v.is_null()) e.erase(key);
    else e[key] = v;
    return json::array({e}).dump();
  };
  // In each row exactly one document is broken, and logPart is the piece of the message that tells
  // this reason from the others.
  const Case cases[] = {
      {"icons not JSON", "CustomMoreGames.json", "[{\"packageName\": ", "CustomMoreGames.json refused"},
      {"icons not an array", "CustomMoreGames.json", goodIcon.dump(), "not a JSON array"},
      {"icons element not an object", "CustomMoreGames.json", "[" + goodIcon.dump() + ", 7]", "is not an object"},
      {"icons missing refreshTime", "CustomMoreGames.json", with(goodIcon, "refreshTime", nullptr), "has no \"refreshTime\""},
      {"icons refreshTime not a number", "CustomMoreGames.json", with(goodIcon, "refreshTime", "soon"), "\"refreshTime\" is not a number"},
      {"icons refreshTime with a comma", "CustomMoreGames.json", with(goodIcon, "refreshTime", "1,5"), "\"refreshTime\" is not a number"},
      {"icons not served", "CustomMoreGames.json", "", "CustomMoreGames.json not fetched"},
      {"banners priority not a number", "CustomBanner.json", with(goodBanner, "priority", "high"), "\"priority\" is not a whole number"},
      {"banners priority true", "CustomBanner.json", with(goodBanner, "priority", true), "neither a text nor a number"},
      {"banners not served", "CustomBanner.json", "", "CustomBanner.json not fetched"},
      {"offers skipTime not whole", "CustomCP.json", with(goodOffer, "skipTime", 2.5), "\"skipTime\" is not a whole number"},
      {"offers missing description", "CustomCP.json", with(goodOffer, "description", nullptr), "has no \"description\""},
  };
  const std::vector<std::string> order{"CustomMoreGames.json", "CustomBanner.json", "CustomCP.json"};
  for (const Case& c : cases) {
    PromoWorld w;
    w.serve("CustomMoreGames.json", json::array({goodIcon}).dump());
    w.serve("CustomBanner.json", json::array({goodBanner}).dump());
    w.serve("CustomCP.json", json::array({goodOffer}).dump());
    // An answer set on the server for a path is used in place of the file served from the folder,
    // so the broken version replaces the good one written just above.
    if (c.body.empty()) w.server().set(std::string("/") + c.file, {404, "gone"});
    else w.server().set(std::string("/") + c.file, {200, c.body});
    w.boot();
    w.settle();
    // There is no flag to wait for when a stage stops. Half a second more and a second settling
    // give a later stage time to send a request, if it wrongly went on.
    w.steps(30);
    w.settle();
    const RemoteAds& r = w.promo();
    // The position of the broken document is also the number of stages that succeed. For
    // CustomBanner.json it is 1: the icons are on, banners and offers are off, and the first two
    // documents were requested but not the third.
    const size_t broken = static_cast<size_t>(std::find(order.begin(), order.end(), c.file) - order.begin());
    const bool flags[3] = {r.isIconOn, r.isBannerOn, r.isCpOn};
    for (size_t stage = 0; stage < 3; ++stage)
      EXPECT_EQ(flags[stage], stage < broken) << c.name << ": stage " << stage;
    std::vector<std::string> documents;
    // The icon, banner and offer pictures may be requested as well, so only paths ending in .json
    // are kept, without their leading slash.
    for (const auto& p : w.server().requests())
      if (p.size() > 5 && p.substr(p.size() - 5) == ".json") documents.push_back(p.substr(1));
    EXPECT_EQ(documents, std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(broken) + 1)) << c.name;
    EXPECT_EQ(w.logsContaining(c.logPart), 1) << c.name;
  }
}

TEST(RemoteAdsTest, PicturesShowAFixedNumberOfStepsAfterTheirDownloadInHeadlessRuns) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  NetClock& clock = NetClock::of(w.engine());
  // Set between boot() and the first step, so the very first request already counts in steps. With
  // 4 steps for the answer and 3 for decoding, the times no longer depend on how fast the machine
  // is.
  clock.fixedSteps = true;  // as the headless runner sets it
  clock.latencySteps = 4;
  clock.decodeSteps = 3;
  RemoteAds& r = w.promo();
  // The step each entry's picture first shows, by entry, while the stages run.
  std::map<int, uint64_t> shownAt;
  // Looks after every single step, since the exact step matters. The limit of 600 ends the loop if
  // the stages get stuck, and the check of isCpOn after it then fails.
  for (int i = 0; i < 600 && !r.isCpOn; ++i) {
    w.steps(1);
    for (size_t k = 0; k < r.ChangingBan.size(); ++k)
      if (r.ChangingBan[k] && !r.ChangingBan[k]->overrideSprite().empty() && !shownAt.count(static_cast<int>(k)))
        shownAt[static_cast<int>(k)] = w.engine().frame();
  }
  ASSERT_TRUE(r.isCpOn);
  std::vector<uint64_t> done;
  for (const auto& j : w.trace())
    if (j["kind"] == "http" && j["what"] == "done" && j["url"].get<std::string>().find("/BAN/") != std::string::npos)
      done.push_back(j["frame"].get<uint64_t>());
  ASSERT_EQ(done.size(), 3u);
  ASSERT_EQ(shownAt.size(), 3u);
  // If a banner's download is done at step 20, its picture must show at step 23. The next request
  // goes out in that same step and is done at step 27, which is the 3 + 4 checked below.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(shownAt[k], done[static_cast<size_t>(k)] + 3) << "banner " << k << ": decoded off the main thread, handed over at its step";
  for (size_t k = 1; k < done.size(); ++k)
    EXPECT_EQ(done[k], done[k - 1] + 3 + 4) << "the next download starts with the hand-over, arriving 4 steps later";
}

TEST(RemoteAdsTest, APictureThatFailsKeepsItsEntryAndTheStageGoes) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  // Each kind gets a different failure: an icon that is not found, a banner whose body is no
  // picture, and an offer whose header claims too large a size.
  w.server().set("/ICON/oneb.png", {404, "gone"});
  w.server().set("/BAN/p-two.png", {200, "<html>not a picture</html>"});
  std::string huge = testing::makePng(1, 1);
  // A PNG holds its width in bytes 16 to 19, most significant first. Setting byte 18 to 0x7F turns
  // a width of 1 into 0x7F01, which is 32,513 and past the limit of 4096 in the expected message.
  huge[18] = 0x7f;  // a header claiming over eight million pixels across
  w.server().set("/CP/p-three.png", {200, huge});
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  EXPECT_EQ(namesOf(r.ChangingIcons), kSortedIcons);
  EXPECT_EQ(namesOf(r.ChangingBan), kSorted3);
  EXPECT_EQ(namesOf(r.CP_images), kSorted3);
  // Index 1 is oneb, whose picture was not found. The entry after it has its picture, so a failure
  // neither shifts the list nor stops the downloads that follow.
  EXPECT_TRUE(r.ChangingIcons[1]->overrideSprite().empty());
  EXPECT_FALSE(r.ChangingIcons[2]->overrideSprite().empty());
  EXPECT_TRUE(r.ChangingBan[1]->overrideSprite().empty());
  EXPECT_TRUE(r.CP_images[2]->overrideSprite().empty());
  EXPECT_EQ(w.logsContaining("not fetched: HTTP status 404"), 1);
  EXPECT_EQ(w.logsContaining("not a PNG, JPEG, GIF or WebP"), 1);
  EXPECT_EQ(w.logsContaining("is larger than 4096 x 4096"), 1);
  // The entry still takes its turn: its offer shows (the template's own picture) and closes.
  r.Ad_Id = 2;
  r.ShowCustomCP();
  EXPECT_TRUE(r.CP_images[2]->enabled());
  EXPECT_EQ(r.Descrip->text, "Three");
}

TEST(RemoteAdsTest, ADocumentWithNothingUsableCompletesItsStage) {
  PromoWorld w;
  Docs docs;
  // The icon document holds nothing but the game's own record, and the offer document is an empty
  // array. Both are valid, so their stages must complete with empty lists.
  docs.icons = json::array({{{"packageName", kOwnPackage}, {"priority", 1}, {"imageAdress", "ICON/own.png"}, {"refreshTime", 1}}});
  docs.offers = json::array();
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  EXPECT_TRUE(r.isIconOn);
  EXPECT_TRUE(r.ChangingIcons.empty());
  EXPECT_TRUE(r.CP_images.empty());
  w.steps(120);  // an icon rotation with nothing to show ends quietly

  // Showing no offer must not take the loading overlay's blocker over for good.
  r.ShowLoading();
  r.ShowCustomCP();
  EXPECT_FALSE(r.isFromCp);
  // 182 steps take the test past the overlay's own 3 s. With no offer to take the blocker over,
  // the delayed HideLoading() has to release it.
  w.steps(3 * 60 + 2);
  EXPECT_EQ(r.touchBlockerCount(), 0);
}

TEST(RemoteAdsTest, RemoteSwitchOffOrNoInternetFetchesNothing) {
  {
    PromoWorld w;
    Docs docs;
    docs.publish(w);
    w.boot({.remote = {{"EnableCustomCp", false}}});
    // Turned on by hand after boot() and before the first step, so finding them off afterwards
    // proves that the start code switched them off rather than that they were off to begin with.
    w.director().EnableCustomCP = w.director().EnableCustomBanner = w.director().EnableCustomIcon = true;
    w.steps(60);
    EXPECT_EQ(w.server().requestCount(), 0);
    EXPECT_FALSE(w.director().EnableCustomCP);
    EXPECT_FALSE(w.director().EnableCustomBanner);
    EXPECT_FALSE(w.director().EnableCustomIcon);
  }
  {
    PromoWorld w;
    Docs docs;
    docs.publish(w);
    w.boot({.online = false});
    w.steps(60);
    EXPECT_EQ(w.server().requestCount(), 0);
    // The missing connection is reported once and not tried again during the 60 steps.
    EXPECT_EQ(w.logsContaining("Error. Check internet connection!"), 1);
  }
}

TEST(RemoteAdsTest, TapsOpenTheStorePageAndMoveTheRotationOn) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  const std::string store = "https://store.example.org/details?id=";

  // The icon: its button carries the shown icon's package; a tap shows the next one at once.
  GameObject& iconButton = *r.MyIcon->parent();
  // The name is copied because the tap moves the rotation on and renames the button.
  const std::string shownIcon = iconButton.name();
  w.tap(iconButton);
  ASSERT_EQ(w.links().size(), 1u);
  EXPECT_EQ(w.links()[0], store + shownIcon);
  EXPECT_NE(iconButton.name(), shownIcon);

  // The banner: tapping it opens its page and the next banner shows at once.
  r.ShowCustomBanner();
  w.steps(1);
  GameObject* shown = nullptr;
  for (const auto& b : r.ChangingBan)
    if (b->enabled()) shown = &b->gameObject();
  ASSERT_NE(shown, nullptr);
  const std::string shownBanner = shown->name();
  w.tap(*shown);
  ASSERT_EQ(w.links().size(), 2u);
  EXPECT_EQ(w.links()[1], store + shownBanner);
  EXPECT_FALSE(shown->getComponent<UIImage>()->enabled());

  // The offer: tapping its picture closes it and opens its page.
  r.ShowLoading();
  w.steps(60);
  r.ShowCustomCP();
  w.steps(1);
  w.tap(r.CP_images[0]->gameObject());
  ASSERT_EQ(w.links().size(), 3u);
  EXPECT_EQ(w.links()[2], store + "com.maker.one");
  EXPECT_FALSE(r.isFromCp);
  EXPECT_EQ(r.touchBlockerCount(), 0);
  EXPECT_EQ(r.Ad_Id, 1);
}

TEST(RemoteAdsTest, LandscapeUsesItsTemplatesAddressesAndResolution) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot({.portrait = false});
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  RemoteAds& r = w.promo();
  EXPECT_EQ(r.CPImage_Prefab.object, r.CPImage_landscapePrefab.object);
  EXPECT_EQ(r.Ban_Prefab.object, r.Banner_landscapePrefab.object);
  EXPECT_EQ(w.engine().findByPath("PromoCanvas")->getComponent<Canvas>()->referenceResolution, (Vec2{1600, 900}));
  int landscape = 0;
  for (const auto& p : w.server().requests()) {
    // Portrait files start with p- and landscape ones with l-. The icons have a single address
    // without a prefix and count for neither. Three banners and three offers make the six
    // landscape requests.
    EXPECT_EQ(p.find("/p-"), std::string::npos) << p;
    landscape += p.find("/l-") != std::string::npos;
  }
  EXPECT_EQ(landscape, 6);
  r.ShowLoading();
  EXPECT_TRUE(r.LandScape_Loading->activeSelf());
  EXPECT_FALSE(r.Portrait_Loading->activeSelf());
}

TEST(RemoteAdsTest, ASecondCopyRemovesItselfAndTheFirstKeepsItsDownloads) {
  PromoWorld w;
  Docs docs;
  docs.publish(w);
  w.boot();
  ASSERT_TRUE(w.runUntil([&] { return w.promo().isCpOn; }));
  const int requests = w.server().requestCount();
  // Loading the scene again brings a second RemoteAds while the first one lives on. The new one
  // has to remove itself, leave Instance() pointing at the first and fetch nothing.
  ASSERT_TRUE(w.engine().scenes().loadNow("Promo"));
  w.settle();
  EXPECT_EQ(RemoteAds::Instance(w.engine()), &w.promo());
  int copies = 0;
  w.engine().forEachObject([&](GameObject& o) {
    // Returning true from the callback keeps the walk going, so every object is looked at and each
    // copy is counted.
    copies += o.getComponent<RemoteAds>() != nullptr;
    return true;
  });
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(w.server().requestCount(), requests) << "nothing is downloaded again";
  EXPECT_EQ(w.promo().CP_images.size(), 3u);
}

// The record lists a scene (or a copy of the canvas) carries: written with the records'
// own field names and read back field for field; a wrong key or value names the field.
class NoRefs : public LoadContext {
 public:
  // The records hold numbers and texts but no references to objects, so a lookup during these
  // tests is a mistake and ends in an error.
  ObjectRef resolve(const std::string& id) override { throw DataError("no object " + id); }
  Engine& engine() override { return engine_; }

 private:
  Engine engine_;
};

TEST(RemoteAdsTest, SceneRecordListsWriteTheirFieldNamesAndReadBack) {
  NoRefs ctx;
  // The values follow the order of the struct's fields: priority, address, package, description,
  // wait. Swapping two fields of the same type would still compile, but the comparison with the
  // named keys would fail.
  const CPData offer{4, "https://cdn.example.org/o.png", "com.maker.offer", "Tea party", 3};
  const json offerJson = FieldTraits<CPData>::write(offer);
  EXPECT_EQ(offerJson, (json{{"CpPriority", 4}, {"CpimageAdress", "https://cdn.example.org/o.png"},
                             {"CpGamePackage", "com.maker.offer"}, {"CpDescription", "Tea party"},
                             {"CloseBtnWait", 3}}));
  CPData offerBack;
  FieldTraits<CPData>::read(offerJson, offerBack, ctx);
  // Compares the records by writing them out again, which covers each field that is written
  // without needing an equality operator on the struct.
  EXPECT_EQ(FieldTraits<CPData>::write(offerBack), offerJson);

  // 2.5 and, further down, 1.5 have exact binary forms, so the float written to JSON equals the
  // number it is compared with.
  const CpBanData banner{"https://cdn.example.org/b.png", "com.maker.banner", 2, 2.5f};
  const json bannerJson = FieldTraits<CpBanData>::write(banner);
  EXPECT_EQ(bannerJson, (json{{"BanImageAdress", "https://cdn.example.org/b.png"},
                              {"BanGamePackage", "com.maker.banner"}, {"BanPriority", 2}, {"BanRefrestTime", 2.5f}}));
  CpBanData bannerBack;
  FieldTraits<CpBanData>::read(bannerJson, bannerBack, ctx);
  EXPECT_EQ(FieldTraits<CpBanData>::write(bannerBack), bannerJson);

  const CpIconData icon{1.5f, 7, "https://cdn.example.org/i.png", "com.maker.icon"};
  const json iconJson = FieldTraits<CpIconData>::write(icon);
  EXPECT_EQ(iconJson, (json{{"iconRefrestTime", 1.5f}, {"iconPriority", 7},
                            {"iconImageAdress", "https://cdn.example.org/i.png"}, {"iconGamePackage", "com.maker.icon"}}));
  CpIconData iconBack;
  FieldTraits<CpIconData>::read(iconJson, iconBack, ctx);
  EXPECT_EQ(FieldTraits<CpIconData>::write(iconBack), iconJson);

  // Keys left out keep their defaults.
  CPData partial;
  FieldTraits<CPData>::read(json{{"CpGamePackage", "com.maker.a"}}, partial, ctx);
  EXPECT_EQ(partial.CpGamePackage, "com.maker.a");
  EXPECT_EQ(partial.CpPriority, 0);
  EXPECT_EQ(partial.CpDescription, "");
}

TEST(RemoteAdsTest, SceneRecordsWithAWrongKeyOrValueAreRefusedNamingIt) {
  NoRefs ctx;
  struct Case {
    const char* kind;
    const char* record;
    const char* message;
  };
  // Scene records are stricter than the promotion documents: a number given as text, such as "3",
  // is refused here. The keys are the field names, so the documents' own priority and packageName
  // are unknown, as is a key with a letter missing.
  const Case cases[] = {
      {"offer", R"({"CpPriority": "3"})", "CpPriority: "},
      {"offer", R"({"CloseBtnWait": 1.5})", "CloseBtnWait: "},
      {"offer", R"({"CpDescription": 5})", "CpDescription: "},
      {"offer", R"({"priority": 3})", "unknown key \"priority\""},
      {"offer", R"([1])", "record object"},
      {"banner", R"({"BanRefrestTime": "2"})", "BanRefrestTime: "},
      {"banner", R"({"BanGamePackage": "a", "BanImageAdres": "b"})", "unknown key \"BanImageAdres\""},
      {"icon", R"({"iconImageAdress": null})", "iconImageAdress: "},
      {"icon", R"({"iconRefrestTime": 1, "packageName": "x"})", "unknown key \"packageName\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.record);
    const json j = json::parse(c.record);
    try {
      if (std::string(c.kind) == "offer") {
        CPData r;
        FieldTraits<CPData>::read(j, r, ctx);
      } else if (std::string(c.kind) == "banner") {
        CpBanData r;
        FieldTraits<CpBanData>::read(j, r, ctx);
      } else {
        CpIconData r;
        FieldTraits<CpIconData>::read(j, r, ctx);
      }
      // Reached when read() returned without throwing, which means that a faulty record was taken.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // The message is searched for the expected piece rather than compared whole, so text around
      // it may change as long as the key is still named.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace sw
