// The ad manager's core: one instance for the run, the copy's log line and removal, the
// banner state it owns, the offline start, the links built from the settings, remote
// settings with their defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "../support/EngineWorld.h"
#include "ads/AdDirector.h"
#include "ads/RemoteAds.h"
#include "platform/core/Registry.h"

namespace sw::testing {
namespace {

// Two ways to reach the component under test: director() uses the lookup that game code would use
// on a loaded scene, make() builds one on a fresh object so a test can choose its fields and
// surroundings.
class AdDirectorTest : public GameFixture {
 protected:
  // Instance() also registers a component it finds unregistered, so this call can change which
  // instance holds the slot. Having none ends the test with a message, since a reference can't
  // stand for null.
  AdDirector& director() {
    AdDirector* a = AdDirector::Instance(*engine);
    if (!a) throw MissingReference("test: no AdDirector");
    return *a;
  }
  /// An AdDirector made in code, its fields set before it is created.
  AdDirector& make(const std::function<void(AdDirector&)>& configure = {}) {
    // The order matters to callers: creation itself reads and changes fields, clearing the custom
    // flags when offline and filling empty ids from the settings, so a value set afterwards would
    // miss those steps.
    return add<AdDirector>(*engine, engine->createObject("Ads"), configure);
  }
  int directors() {
    int n = 0;
    engine->forEachObject([&](GameObject& o) {
      // The comparison adds 1 or 0 per object. Counting components on objects, rather than asking
      // Instance(), also notices a copy that stayed in the scene without being registered.
      n += o.getComponent<AdDirector>() != nullptr;
      return true;
    });
    return n;
  }
};

TEST_F(AdDirectorTest, ASecondCopyLogsAndRemovesItselfAndTheFirstStays) {
  load("MainMenu");
  AdDirector& first = director();
  EXPECT_TRUE(first.gameObject().survivesSceneLoad());
  // Marks the first instance with values a fresh copy would not have, so the checks after the
  // second load can tell that its state was kept and not reset or overwritten.
  first.sceneNumber = "Interstitial";
  first.setBannerOpened(true);
  clearTrace();
  load("RoomSelection");
  // Comparing the whole list requires exactly one log line, so a copy that logged twice, or
  // another message during the load, fails as well.
  EXPECT_EQ(texts("log"), std::vector<std::string>{"AdDirector: != instance"});
  EXPECT_EQ(directors(), 1);
  EXPECT_EQ(&director(), &first);
  EXPECT_EQ(first.sceneNumber, "Interstitial");
  EXPECT_TRUE(first.isBannerOpened());
  EXPECT_EQ(events(), std::vector<std::string>{"RoomSelection"}) << "the scene still logs through the first one";
}

// Each flag is switched on before creation and must come out equal to the connection: true stays
// true when online and becomes false when offline.
TEST_F(AdDirectorTest, OfflineAtCreationClearsTheCustomFlags) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    // Reachability has to be set before make(), because the flags are cleared during creation.
    engine->services().internetReachable = online;
    AdDirector& a = make([](AdDirector& d) { d.EnableCustomCP = d.EnableCustomBanner = d.EnableCustomIcon = true; });
    EXPECT_EQ(a.EnableCustomCP, online);
    EXPECT_EQ(a.EnableCustomBanner, online);
    EXPECT_EQ(a.EnableCustomIcon, online);
    EXPECT_EQ(a.isInternetAvailable(), online);
    // Removing the instance before the next round keeps the offline one from being a second copy
    // of the online one, which would log and remove itself.
    engine->destroy(a.gameObject());
    step();
  }
}

// The offline rule acts on the component being created. The copy from the second scene may clear
// its own flags, but must not reach the registered instance's.
TEST_F(AdDirectorTest, GoingOfflineLaterLeavesTheRegisteredInstanceAlone) {
  load("MainMenu");
  AdDirector& first = director();
  ASSERT_TRUE(first.EnableCustomCP) << "the scene allows the custom content";
  engine->services().internetReachable = false;
  load("RoomSelection");  // brings a copy, which is offline at its creation
  EXPECT_EQ(&director(), &first);
  EXPECT_TRUE(first.EnableCustomCP);
  EXPECT_TRUE(first.EnableCustomBanner);
  EXPECT_TRUE(first.EnableCustomIcon);
}

TEST_F(AdDirectorTest, InstanceFindsAndKeepsAnUnregisteredOne) {
  EXPECT_EQ(AdDirector::Instance(*engine), nullptr);
  GameObject& o = engine->createObject("Ads");
  // The last argument adds the component without waking it, which leaves the singleton slot empty
  // until a lookup fills it. The cast relies on the registry name belonging to this very type.
  auto& a = static_cast<AdDirector&>(engine->addComponent(o, *Registry::instance().find("AdDirector"), false));
  EXPECT_EQ(engine->singletons().get<AdDirector>(), nullptr) << "not woken: nothing registered yet";
  // With the slot empty, the lookup searches for a live component, puts it in the slot and marks
  // its object to survive scene loads, as the next two checks show.
  EXPECT_EQ(AdDirector::Instance(*engine), &a);
  EXPECT_EQ(engine->singletons().get<AdDirector>(), &a);
  EXPECT_TRUE(o.survivesSceneLoad());
  clearTrace();
  engine->awakenComponent(a);  // its own awake, after a lookup adopted it: it stays
  EXPECT_FALSE(logged("AdDirector: != instance"));
  EXPECT_FALSE(o.destroyed());
  engine->destroy(o);
  EXPECT_EQ(engine->singletons().get<AdDirector>(), nullptr) << "the slot goes with its component";
  EXPECT_EQ(AdDirector::Instance(*engine), nullptr) << "a destroyed instance is none";
  AdDirector& next = make();
  EXPECT_EQ(AdDirector::Instance(*engine), &next) << "the next one to wake takes the free slot";
  EXPECT_FALSE(logged("AdDirector: != instance"));
}

// Two independent flags give four combinations, each with its own BannerState: opened and hidden
// together make AllHiddenLoaded, neither makes Open. Scene fields, dumps and accessors must all
// agree on that mapping.
TEST_F(AdDirectorTest, TheBannerStateIsOneNamedStateBehindTheSceneFields) {
  AdDirector& a = make();
  const ClassInfo& cls = a.classInfo();
  const FieldInfo* opened = cls.field("isBannerOpened");
  const FieldInfo* hidden = cls.field("isHideAllBanner");
  ASSERT_TRUE(opened && hidden);
  EXPECT_EQ(opened->typeName, "bool");
  struct Case {
    bool opened, hidden;
    BannerState state;
  };
  const std::vector<Case> cases = {
      {false, false, BannerState::Open},
      {true, false, BannerState::NetworkLoaded},
      {false, true, BannerState::AllHidden},
      {true, true, BannerState::AllHiddenLoaded},
  };
  // Reading a field needs a load context, but a flag refers to no object, so resolve() throws to
  // expose any unexpected lookup.
  struct NoRefs : LoadContext {
    explicit NoRefs(Engine& e) : e_(e) {}
    ObjectRef resolve(const std::string& id) override { throw DataError("no object " + id); }
    Engine& engine() override { return e_; }
    Engine& e_;
  } ctx(*engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.opened) + std::to_string(c.hidden));
    // As a scene sets them, in either order: each field keeps the other's fact.
    opened->read(a, c.opened, ctx);
    hidden->read(a, c.hidden, ctx);
    EXPECT_EQ(a.bannerState(), c.state);
    hidden->read(a, c.hidden, ctx);
    opened->read(a, c.opened, ctx);
    EXPECT_EQ(a.bannerState(), c.state);
    EXPECT_EQ(opened->write(a), c.opened) << "dumps read the state back";
    EXPECT_EQ(hidden->write(a), c.hidden);
    EXPECT_EQ(a.isBannerOpened(), c.opened);
    EXPECT_EQ(a.isHideAllBanner(), c.hidden);
  }
  EXPECT_THROW(opened->read(a, "yes", ctx), DataError) << "a flag takes true or false";
  // Relies on the last case in the table, which left both flags set; reordering the cases changes
  // the state expected here.
  EXPECT_EQ(a.bannerState(), BannerState::AllHiddenLoaded) << "a refused value changes nothing";
}

// Each row gives a starting state, the custom banner switch, a call and the state it must lead to.
// One director serves all rows, so the loop sets up the whole start each time.
TEST_F(AdDirectorTest, BannerCallsMoveTheBannerState) {
  struct Case {
    const char* what;
    BannerState from;
    bool customBanners;
    std::function<void(AdDirector&)> call;
    BannerState to;
  };
  // The two ShowCustomBanner calls differ: from AllHiddenLoaded, the director's own drops both
  // facts and ends in Open, while the promotion's only lifts the hiding and ends in NetworkLoaded.
  const std::vector<Case> cases = {
      {"a load with custom banners", BannerState::Open, true, [](AdDirector& d) { d.HandleAdLoaded(); },
       BannerState::NetworkLoaded},
      {"a load without custom banners", BannerState::Open, false, [](AdDirector& d) { d.HandleAdLoaded(); },
       BannerState::Open},
      {"a load while all are hidden", BannerState::AllHidden, true, [](AdDirector& d) { d.HandleAdLoaded(); },
       BannerState::AllHiddenLoaded},
      {"hide all after a load", BannerState::NetworkLoaded, true, [](AdDirector& d) { d.HideAllBanner(); },
       BannerState::AllHiddenLoaded},
      {"show after hide all", BannerState::AllHiddenLoaded, true, [](AdDirector& d) { d.ShowBanner(); },
       BannerState::NetworkLoaded},
      {"show the custom banner", BannerState::AllHiddenLoaded, true, [](AdDirector& d) { d.ShowCustomBanner(); },
       BannerState::Open},
      {"show the custom banner while off", BannerState::NetworkLoaded, false,
       [](AdDirector& d) { d.ShowCustomBanner(); }, BannerState::NetworkLoaded},
      {"the promotion's own ShowCustomBanner", BannerState::AllHiddenLoaded, true,
       [](AdDirector& d) { RemoteAds::Instance(d.engine())->ShowCustomBanner(); }, BannerState::NetworkLoaded},
  };
  engine->services().internetReachable = false;  // the promotion downloads nothing
  // Must exist before the loop, because the last row reaches it through RemoteAds::Instance and
  // uses the result at once.
  auto& r = add<RemoteAds>(*engine, engine->createObject("Promo"));
  AdDirector& a = make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Splits the starting state back into its two flags: AllHiddenLoaded sets both, AllHidden only
    // the second, Open neither.
    a.setBannerOpened(c.from == BannerState::NetworkLoaded || c.from == BannerState::AllHiddenLoaded);
    a.setHideAllBanner(c.from == BannerState::AllHidden || c.from == BannerState::AllHiddenLoaded);
    ASSERT_EQ(a.bannerState(), c.from);
    // Set for every row, since the director was created offline and the previous row may have left
    // another value.
    a.EnableCustomBanner = c.customBanners;
    c.call(a);
    EXPECT_EQ(a.bannerState(), c.to);
  }
  EXPECT_FALSE(r.isBannerShowing) << "no custom banner pictures: it never started";
}

TEST_F(AdDirectorTest, TheRemoteSwitchSetsTheThreeCustomSwitchesTogether) {
  AdDirector& a = make();
  // The second true checks that the switches can come back on after being turned off.
  for (const bool on : {true, false, true}) {
    a.setCustomContent(on);
    EXPECT_EQ(a.EnableCustomCP, on);
    EXPECT_EQ(a.EnableCustomBanner, on);
    EXPECT_EQ(a.EnableCustomIcon, on);
  }
}

TEST_F(AdDirectorTest, DefaultsOfANewComponent) {
  AdDirector& a = make();
  EXPECT_TRUE(a.showBannerOnStart);
  EXPECT_EQ(a.admobBannerType, BannerType::SMART_BANNER);
  EXPECT_EQ(a.gameAccount, GameAccount::ZIRKA);
  EXPECT_EQ(a.bannerPosition, 0);
  EXPECT_FALSE(a.isHideAds || a.isTestAds || a.isLog || a.EnableCustomCP || a.isBannerOpened() ||
               a.isHideAllBanner() || a.isInterShow || a.isCPShow || a.isBannerShowed);
  EXPECT_EQ(a.bannerState(), BannerState::Open);
  EXPECT_FALSE(a.bannerView || a.interstitial || a.interstitialDirect || a.rewardBasedVideo);
  // Field order as the scenes and dumps see it.
  std::vector<std::string> names;
  for (const auto& f : a.classInfo().fields) names.push_back(f.name);
  EXPECT_EQ(names.front(), "isHideAds");
  EXPECT_EQ(names.back(), "interstitialSpell");
  // Pins the field list that scenes and dumps depend on: adding or removing a field means updating
  // this count, and the first and last names hold the ends of the order in place.
  EXPECT_EQ(names.size(), 35u);
  EXPECT_EQ(a.interstitialSpell, AdDirector::kInterstitialSpellDefault);
}

// Accounts 0 to 3 each have a link, and account 2 uses the market scheme instead of a web address.
// Numbers outside that range, 4 and -1, give an empty link, yet the button event is still sent.
TEST_F(AdDirectorTest, MoreGamesLinkByAccount) {
  AdDirector& a = make();
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "https://store.example.org/search?q=pub:Zirka"},
      {1, "https://store.example.org/search?q=pub:Tamberly"},
      {2, "market://search?q=pub:Zirka3D"},
      {3, "https://store.example.org/search?q=pub:Pippinwood"},
      {4, ""},
      {-1, ""},
  };
  for (const auto& [account, link] : cases) {
    SCOPED_TRACE(account);
    a.gameAccount = static_cast<GameAccount>(account);
    clearTrace();
    EXPECT_EQ(a.ShowMoreFun(), link);
    EXPECT_EQ(events(), std::vector<std::string>{"MoreFunBtnPressed"});
  }
}

TEST_F(AdDirectorTest, RateLinkFromTheSettingsAndAValidPackageId) {
  AdDirector& a = make();
  // The fill from the settings happens at creation only. The loop below assigns the field later,
  // so its empty id stays empty and gives no link.
  EXPECT_EQ(a.bundleIdentifier, "org.sunnyward.game") << "an empty scene value takes the game's package id";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"org.sunnyward.game", "https://store.example.org/details?id=org.sunnyward.game"},
      {"com.other.game_2", "https://store.example.org/details?id=com.other.game_2"},
      {"org.sunnyward.game&ref=x", ""},
      {"org.sunnyward.game/../evil", ""},
      {"", ""},
  };
  // An id holding characters such as & or / is refused whole, with an empty link, rather than
  // escaped or cut short. The press is logged either way.
  for (const auto& [package, link] : cases) {
    SCOPED_TRACE(package);
    a.bundleIdentifier = package;
    clearTrace();
    EXPECT_EQ(a.ShowRateUs(), link);
    EXPECT_EQ(events(), std::vector<std::string>{"RateUsBtnPressed"});
  }
}

TEST_F(AdDirectorTest, IdsComeFromTheSettingsUnlessTheSceneSetsThem) {
  // Loaded before make(), because the ids are copied into the component's empty fields at
  // creation. The banner id set by the scene is not empty, so "scene-banner" wins over "banner-1".
  ASSERT_TRUE(config.loadText(R"({"packageId": "org.sunnyward.game",
      "ads": {"appId": "app-1", "bannerId": "banner-1", "interstitialId": "inter-1",
              "crossPromoId": "cp-1", "rewardedId": "video-1"}})", "settings.json"));
  AdDirector& a = make([](AdDirector& d) { d.gPBannerID = "scene-banner"; });
  EXPECT_EQ(a.gPappId, "app-1");
  EXPECT_EQ(a.gPBannerID, "scene-banner");
  EXPECT_EQ(a.gPInterstitialID, "inter-1");
  EXPECT_EQ(a.gPCrossPromoID, "cp-1");
  EXPECT_EQ(a.gPRewardedID, "video-1");
}

// Walks each setting from unset to set, then to odd values. Scene settings are looked up by name,
// the argument being appended to "Ad_Scene_".
TEST_F(AdDirectorTest, RemoteSettingsAnswerTheirDefaultsWhenUnset) {
  AdDirector& a = make();
  EXPECT_EQ(a.getRateUsFrequency(), 4);
  EXPECT_TRUE(a.isShowLoading());
  EXPECT_EQ(a.adSceneSetting("Interstitial"), 1);
  remote.set("ShowRateUsAfterTimes", 6);
  remote.set("IsAdLoadingActive", 0);
  remote.set("Ad_Scene_Interstitial", 2);
  remote.set("Ad_Scene_CP", 0);
  EXPECT_EQ(a.getRateUsFrequency(), 6);
  EXPECT_FALSE(a.isShowLoading());
  EXPECT_EQ(a.adSceneSetting("Interstitial"), 2);
  EXPECT_EQ(a.adSceneSetting("CP"), 0);
  // Loading was switched off by 0 just above, so the true expected for 3 comes from this value and
  // not from a leftover. Likewise "six" must give the default 4, not the earlier 6.
  remote.set("IsAdLoadingActive", 3);
  remote.set("ShowRateUsAfterTimes", "six");  // not an integer: the default
  EXPECT_TRUE(a.isShowLoading());
  EXPECT_EQ(a.getRateUsFrequency(), 4);
}

TEST_F(AdDirectorTest, LogEventIsOneBareEvent) {
  AdDirector& a = make();
  clearTrace();
  a.LogEvent("ProfileGridPic_Clicked5");
  EXPECT_EQ(events(), std::vector<std::string>{"ProfileGridPic_Clicked5"});
  EXPECT_TRUE(texts("log").empty());
  // Stops the test here if the count is wrong, because the next line indexes the first entry.
  ASSERT_EQ(analytics.lines().size(), 1u);
  const auto line = nlohmann::json::parse(analytics.lines()[0]);
  EXPECT_EQ(line["event"], "ProfileGridPic_Clicked5");
}

}  // namespace
}  // namespace sw::testing
