// The promotion canvas of the game's first scene, as shipped: wired the way RemoteAds reads
// it, silent without document addresses, and the sample promotion seen end to end through a
// local server in both orientations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/EngineWorld.h"
#include "../support/Files.h"
#include "../support/LoopbackServer.h"
#include "../support/TempDir.h"
#include "ads/AdDirector.h"
#include "ads/RemoteAds.h"
#include "app/GameApp.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::readFile;

const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";
const fs::path kSample = kAssets / "promo-sample";
// The host the sample documents and the local settings name (scripts/serve-promo).
const std::string kSampleHost = "http://127.0.0.1:8765/";
const std::string kStore = "https://store.example.org/details?id=";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void forEachInTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (int i = 0; i < o.childCount(); ++i) forEachInTree(o.child(i), visit);
}

bool isUnder(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent().get())
    if (p == &root) return true;
  return false;
}

// What the window draws of the canvas: enabled pictures and texts on active objects.
std::vector<std::string> drawnOn(GameObject& canvas) {
  std::vector<std::string> drawn;
  forEachInTree(canvas, [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* i = o.getComponent<UIImage>(); i && i->enabled() && !i->pictureName().empty()) drawn.push_back(o.name());
    if (auto* t = o.getComponent<UIText>(); t && t->enabled() && !t->text.empty()) drawn.push_back(o.name());
  });
  return drawn;
}

const UIImage* enabledOne(const std::vector<Ref<UIImage>>& images) {
  for (const auto& i : images)
    if (i && i->enabled()) return i.get();
  return nullptr;
}

Rect rectOf(const Component& c) { return c.gameObject().getComponent<UIElement>()->worldRect(); }

bool inside(const Rect& inner, const Rect& outer) {
  constexpr float e = 1e-3f;
  return inner.min().x >= outer.min().x - e && inner.min().y >= outer.min().y - e &&
         inner.max().x <= outer.max().x + e && inner.max().y <= outer.max().y + e;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// The game as the app boots it on the shipped assets, with a fresh data folder and either
// the shipped settings (empty text) or the given settings text.
class Game {
 public:
  Game(const std::string& settings, bool portrait) {
    AppOptions options;
    options.assetRoot = kAssets;
    options.dataDir = dir_ / "data";
    if (!settings.empty()) {
      options.configFile = dir_ / "settings.json";
      testing::writeFile(options.configFile, settings);
    }
    app_ = std::make_unique<GameApp>(options);  // a fresh session: the first main menu of a run
    auto links = std::make_unique<RecordingLinkBackend>();
    links_ = links.get();
    app_->setLinkBackend(std::move(links));
    Services& s = app_->engine().services();
    s.portrait = portrait;
    s.screenWidth = portrait ? 900 : 1600;
    s.screenHeight = portrait ? 1600 : 900;
    trace_.emplace(app_->engine());
    booted_ = app_->boot(error_);
    // The store pages open at once; the grown-up check in front of them has its own tests.
    app_->engine().services().parentalGate = false;
  }
  ~Game() { app_.reset(); }

  bool booted() const { return booted_; }
  const std::string& error() const { return error_; }
  Engine& engine() { return app_->engine(); }
  const std::vector<std::string>& links() const { return links_->links(); }

  void steps(int n) { testing::steps(engine(), n); }
  /// Steps until `done`, giving the server threads a moment between steps; false after
  /// `seconds` of wall time.
  bool stepUntil(const std::function<bool()>& done, double seconds = 20) {
    return testing::stepUntil(engine(), done, seconds);
  }
  /// A finger on the centre of the object's collider, lifted on the next step.
  void tap(GameObject& o) { testing::Finger(engine()).tap(o); }
  /// What a finger at this world point touches.
  GameObject* pick(Vec3 world) { return engine().input().pick(testing::Finger(engine()).screenOf(world)); }
  /// What the main camera shows, in world units.
  Rect view() {
    Camera& cam = *Camera::main(engine());
    const Services& s = engine().services();
    const float h = cam.halfHeight();
    return {cam.gameObject().position(), {h * s.screenWidth / s.screenHeight, h, 0}};
  }
  std::vector<std::string> errors() const { return trace_->errors(); }

 private:
  testing::TempDir dir_{"sw-promo-canvas"};
  std::optional<testing::TraceLog> trace_;  // goes after the game, whose engine writes to it
  std::unique_ptr<GameApp> app_;
  RecordingLinkBackend* links_ = nullptr;
  bool booted_ = false;
  std::string error_;
};

TEST(PromoCanvasSceneTest, ShippedMenuIsWiredAsRemoteAdsReadsItAndStaysQuietWithoutAddresses) {
  Game g("", false);
  ASSERT_TRUE(g.booted()) << g.error();
  RemoteAds* r = RemoteAds::Instance(g.engine());
  ASSERT_NE(r, nullptr) << "the first scene carries the promotion";
  GameObject& canvas = r->gameObject();
  ASSERT_NE(canvas.getComponent<Canvas>(), nullptr);

  // Holders, strips and overlays are objects of this canvas; strips and overlays start hidden.
  const std::pair<const char*, ObjectRef> parts[] = {
      {"MyIcon", r->MyIcon}, {"MyCPImage", r->MyCPImage}, {"MyBanTop", r->MyBanTop}, {"MyBanBottom", r->MyBanBottom},
      {"PortraitBg_Top", r->PortraitBg_Top}, {"PortraitBg_Bottom", r->PortraitBg_Bottom},
      {"LandScapeBgTop", r->LandScapeBgTop}, {"LandScapeBgBottom", r->LandScapeBgBottom},
      {"Portrait_Loading", r->Portrait_Loading}, {"LandScape_Loading", r->LandScape_Loading}};
  for (const auto& [name, ref] : parts) {
    ASSERT_NE(ref.get(), nullptr) << name;
    EXPECT_TRUE(isUnder(*ref, canvas)) << name;
  }
  for (const auto& ref : {r->PortraitBg_Top, r->PortraitBg_Bottom, r->LandScapeBgTop, r->LandScapeBgBottom,
                          r->Portrait_Loading, r->LandScape_Loading})
    EXPECT_FALSE(ref->activeSelf()) << ref->name();
  ASSERT_NE(r->Descrip.get(), nullptr);

  // The templates have the shape the code walks, and their buttons call this RemoteAds.
  auto calls = [&](GameObject& o, const char* method) {
    const auto* b = o.getComponent<UIButton>();
    return b && b->onClick.size() == 1 && b->onClick[0].target.get() == &canvas && b->onClick[0].method == method;
  };
  for (const ObjectTemplate* t : {&r->CPImage_portraitPrefab, &r->CPImage_landscapePrefab}) {
    GameObject* offer = t->object.get();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->activeInHierarchy()) << "a template never shows";
    ASSERT_NE(offer->getComponent<UIImage>(), nullptr);
    EXPECT_FALSE(offer->getComponent<UIImage>()->enabled());
    EXPECT_TRUE(calls(*offer, "OnImageClick"));
    ASSERT_GE(offer->childCount(), 1);
    GameObject& frame = offer->child(0);
    EXPECT_FALSE(frame.activeSelf());
    ASSERT_GE(frame.childCount(), 2);
    EXPECT_TRUE(calls(frame.child(0), "onCloseClick"));
    ASSERT_GE(frame.child(1).childCount(), 1);
    EXPECT_NE(frame.child(1).child(0).getComponent<UIText>(), nullptr);
  }
  for (const ObjectTemplate* t : {&r->Banner_portraitPrefab, &r->BottomBan_portraitPrefab, &r->Banner_landscapePrefab,
                                  &r->BottomBan_landscapePrefab}) {
    GameObject* banner = t->object.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeInHierarchy());
    EXPECT_NE(banner->getComponent<UIImage>(), nullptr);
    EXPECT_TRUE(calls(*banner, "OnBanClick"));
    EXPECT_GE(banner->childCount(), 2) << "two children show with the banner";
  }
  EXPECT_TRUE(calls(*r->MyIcon->parent(), "OnIconClick"));
  const ObjectRef icon = g.engine().scenes().instantiate(r->icon_prefab.prefab);
  ASSERT_TRUE(icon.get()) << "icon template \"" << r->icon_prefab.prefab << "\"";
  ASSERT_NE(icon->getComponent<UIImage>(), nullptr);

  // Every picture the canvas names is in the art kit; a missing one would draw the placeholder.
  std::set<std::string> art;
  for (const auto& e : fs::recursive_directory_iterator(kAssets / "art"))
    if (e.path().extension() == ".svg" || e.path().extension() == ".png") art.insert(e.path().stem().string());
  auto expectPictures = [&](GameObject& root) {
    forEachInTree(root, [&](GameObject& o) {
      if (const auto* i = o.getComponent<UIImage>(); i && !i->sprite.empty()) {
        EXPECT_TRUE(art.count(i->sprite)) << o.name() << " shows \"" << i->sprite << "\"";
      }
    });
  };
  expectPictures(canvas);
  expectPictures(*icon);
  g.engine().destroy(*icon);

  // No addresses: nothing arrives, nothing shows, nothing blocks the menu, and a visit to the
  // next scene and back leaves one canvas.
  g.steps(3 * 60);
  EXPECT_FALSE(r->isIconOn);
  EXPECT_EQ(drawnOn(canvas), std::vector<std::string>{});
  EXPECT_EQ(r->touchBlockerCount(), 0);
  g.tap(*g.engine().find("PlayButton"));
  g.steps(2);
  ASSERT_EQ(g.engine().find("PlayButton"), nullptr) << "the menu went on";
  ASSERT_TRUE(g.engine().scenes().loadNow("MainMenu"));
  g.steps(2);
  int canvases = 0;
  g.engine().forEachObject([&](GameObject& o) {
    canvases += o.getComponent<RemoteAds>() != nullptr;
    return true;
  });
  EXPECT_EQ(canvases, 1);
  EXPECT_EQ(RemoteAds::Instance(g.engine()), r);
  EXPECT_EQ(g.errors(), std::vector<std::string>{});
}

TEST(PromoCanvasSceneTest, SamplePromotionShowsOnTheMainMenuInBothOrientations) {
  struct Case {
    const char* name;
    bool portrait;
    ObjectRef RemoteAds::*strip;
    ObjectRef RemoteAds::*overlay;
  };
  const Case cases[] = {
      {"landscape", false, &RemoteAds::LandScapeBgTop, &RemoteAds::LandScape_Loading},
      {"portrait", true, &RemoteAds::PortraitBg_Top, &RemoteAds::Portrait_Loading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sample folder on a server of the test's own; the documents and the local settings
    // name the sample host, so they are pointed at this server's port.
    testing::LoopbackServer server(kSample);
    for (const char* doc : {"CustomMoreGames.json", "CustomBanner.json", "CustomCP.json"})
      server.set(std::string("/") + doc, {200, replaceAll(readFile(kSample / doc), kSampleHost, server.url("/"))});
    json settings = json::parse(readFile(kSample / "settings-local.json"), nullptr, true, true);
    for (auto it = settings["crossPromo"].begin(); it != settings["crossPromo"].end(); ++it) {
      ASSERT_EQ(it->get<std::string>().rfind(kSampleHost, 0), 0u) << it.key();
      *it = replaceAll(it->get<std::string>(), kSampleHost, server.url("/"));
    }
    settings["links"]["storeDetails"] = kStore + "{package}";
    settings["ads"]["families"] = false;  // the offer shows on the menu without the children's rules
    Game g(settings.dump(), c.portrait);
    ASSERT_TRUE(g.booted()) << g.error();
    RemoteAds& r = *RemoteAds::Instance(g.engine());
    ASSERT_TRUE(g.stepUntil([&] { return r.isCpOn; })) << "the documents and their pictures arrive";
    const Rect screen = g.view();

    // The icon sits where the menu keeps it, clear of every menu button, and opens its game.
    GameObject& iconButton = *r.MyIcon->parent();
    ASSERT_TRUE(iconButton.activeInHierarchy());
    const UIImage* icon = enabledOne(r.ChangingIcons);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->overrideSprite().empty());
    const Rect iconRect = rectOf(*icon);
    EXPECT_TRUE(inside(iconRect, screen));
    if (!c.portrait) {
      EXPECT_NEAR(iconRect.center.x, 6.6f, 0.01f);
      EXPECT_NEAR(iconRect.center.y, 0.6f, 0.01f);
    }
    g.engine().forEachObject([&](GameObject& o) {
      const auto* box = o.getComponent<BoxCollider>();
      if (o.activeInHierarchy() && o.getComponent<Button>() && box) {
        EXPECT_FALSE(overlaps(box->worldBounds(), iconRect)) << "the icon covers " << o.name();
      }
      return true;
    });
    // The icons rotate on game time counted from their download, which ends after a real wait:
    // tap right after a change, so that the press and the release see the same game.
    const std::string shown = iconButton.name();
    ASSERT_TRUE(g.stepUntil([&] { return iconButton.name() != shown; })) << "the icon rotates";
    const std::string iconGame = iconButton.name();
    g.tap(iconButton);
    ASSERT_EQ(g.links().size(), 1u);
    EXPECT_EQ(g.links()[0], kStore + iconGame);

    // The network has no banner: the maker's banner shows in its strip, rotating by priority.
    ASSERT_TRUE(g.stepUntil([&] { return r.isBannerShowing; }));
    GameObject& strip = *(r.*c.strip);
    EXPECT_TRUE(strip.activeInHierarchy());
    const Rect stripRect = rectOf(*strip.getComponent<UIImage>());
    EXPECT_TRUE(inside(stripRect, screen));
    std::vector<std::string> banners;
    for (int i = 0; i < 60 * 16 && banners.size() < 4; ++i, g.steps(1)) {
      const UIImage* b = enabledOne(r.ChangingBan);
      if (!b || (!banners.empty() && banners.back() == b->gameObject().name())) continue;
      banners.push_back(b->gameObject().name());
      EXPECT_TRUE(inside(rectOf(*b), stripRect)) << banners.back();
    }
    // Pictures are decoded off the main thread, so the rotation may have begun while the offers
    // were still arriving: it is checked from wherever it stands, in priority order.
    const std::vector<std::string> byPriority{"com.zirkagames.duckbath", "com.zirkagames.cupcakeparty",
                                              "com.zirkagames.tinytooth"};
    ASSERT_EQ(banners.size(), 4u);
    const auto from = std::find(byPriority.begin(), byPriority.end(), banners[0]);
    ASSERT_NE(from, byPriority.end()) << banners[0];
    for (size_t i = 0; i < banners.size(); ++i)
      EXPECT_EQ(banners[i], byPriority[(static_cast<size_t>(from - byPriority.begin()) + i) % byPriority.size()]) << i;

    // An ad placement with no network interstitial: the loading overlay, then the maker's offer.
    AdDirector::Instance(g.engine())->ShowInterstitial("Interstitial");
    g.steps(1);
    GameObject& overlay = *(r.*c.overlay);
    EXPECT_TRUE(overlay.activeInHierarchy());
    EXPECT_EQ(r.touchBlockerCount(), 1);
    EXPECT_EQ(g.pick(iconRect.center), &overlay) << "the icon takes no taps behind the overlay";
    ASSERT_TRUE(g.stepUntil([&] { return r.isFromCp; }));
    EXPECT_FALSE(overlay.activeInHierarchy());
    ASSERT_FALSE(r.CP_images.empty());
    const UIImage& offer = *r.CP_images[0];
    EXPECT_TRUE(offer.enabled());
    EXPECT_EQ(offer.gameObject().name(), "com.zirkagames.duckbath");
    EXPECT_FALSE(offer.overrideSprite().empty());
    EXPECT_TRUE(inside(screen, rectOf(offer))) << "the offer covers the screen";
    EXPECT_EQ(r.Descrip->text, "Bath time with the little duck");

    GameObject& frame = offer.gameObject().child(0);
    GameObject& close = frame.child(0);
    GameObject& countdown = frame.child(1);
    std::vector<std::string> seconds;
    for (int i = 0; i < 60 * 8 && !close.activeInHierarchy(); ++i, g.steps(1)) {
      if (!countdown.activeInHierarchy()) continue;
      const std::string& s = countdown.child(0).getComponent<UIText>()->text;
      if (seconds.empty() || seconds.back() != s) seconds.push_back(s);
    }
    EXPECT_EQ(seconds, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_TRUE(close.activeInHierarchy());
    EXPECT_FALSE(countdown.activeInHierarchy());
    const Rect closeRect = rectOf(*close.getComponent<UIButton>());
    EXPECT_TRUE(inside(closeRect, screen));
    if (!c.portrait) {
      EXPECT_GE(2 * closeRect.extents.x, 0.8f) << "a child's finger needs 0.8 units";
    }

    g.tap(close);
    EXPECT_FALSE(offer.enabled());
    EXPECT_FALSE(frame.activeSelf());
    EXPECT_EQ(r.Descrip->text, "");
    EXPECT_EQ(r.touchBlockerCount(), 0);
    EXPECT_EQ(g.links().size(), 1u) << "closing opens no store page";
    EXPECT_EQ(g.pick(iconRect.center), &iconButton);

    // The loading overlay on its own call, and gone again with its blocker.
    r.ShowLoading();
    EXPECT_TRUE(overlay.activeInHierarchy());
    EXPECT_EQ(r.touchBlockerCount(), 1);
    r.HideLoading();
    EXPECT_FALSE(overlay.activeInHierarchy());
    EXPECT_EQ(r.touchBlockerCount(), 0);
    EXPECT_EQ(g.errors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace sw
