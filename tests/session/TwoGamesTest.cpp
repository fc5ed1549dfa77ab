// Two games booted side by side in one process, each on its own engine: each keeps its own
// session, ad manager, promotion and persistent objects; a copy brought by a scene is told so
// in its own engine only; handles never cross, and those of a game that is gone read as
// missing while the other plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "../support/TempDir.h"
#include "ads/AdDirector.h"
#include "ads/RemoteAds.h"
#include "app/GameApp.h"
#include "platform/headless/SessionFields.h"
#include "platform/scene/SceneManager.h"
#include "session/DontDestoryObject.h"
#include "session/DontDestoryObjectPopUp.h"
#include "session/DontDestoryObjectWall.h"
#include "session/GameManager.h"

namespace sw::testing {
namespace {

namespace fs = std::filesystem;

class Game {
 public:
  explicit Game(const std::string& name) : dir_("sw-two-games-" + name) {
    AppOptions options;
    options.assetRoot = fs::path(SW_SOURCE_DIR) / "assets";
    options.dataDir = dir_.path();
    app_ = std::make_unique<GameApp>(options);
    // Offline: the promotion downloads nothing, so nothing but the two engines runs.
    engine().services().internetReachable = false;
    trace_.emplace(engine());
    booted_ = app_->boot(error_);
  }
  ~Game() { end(); }
  void end() { app_.reset(); }

  Engine& engine() { return app_->engine(); }
  bool booted() const { return booted_; }
  const std::string& error() const { return error_; }
  void steps(int n) { testing::steps(engine(), n); }
  void load(const std::string& scene) {
    ASSERT_TRUE(engine().scenes().loadNow(scene)) << scene;
    steps(1);
  }
  int logged(const std::string& text) const { return static_cast<int>(trace_->count("log", text)); }
  std::vector<std::string> errors() const { return trace_->errors(); }

 private:
  TempDir dir_;
  std::optional<TraceLog> trace_;  // goes after the game, whose engine writes to it
  std::unique_ptr<GameApp> app_;
  bool booted_ = false;
  std::string error_;
};

TEST(TwoGamesTest, EachEngineKeepsItsOwnSessionAndSingletons) {
  Game a("a");
  Game b("b");
  ASSERT_TRUE(a.booted()) << a.error();
  ASSERT_TRUE(b.booted()) << b.error();
  a.steps(2);
  b.steps(2);

  // Each first scene's ad manager registered in its own engine; neither took the other's for
  // an earlier instance.
  AdDirector* adsA = AdDirector::Instance(a.engine());
  AdDirector* adsB = AdDirector::Instance(b.engine());
  ASSERT_TRUE(adsA && adsB);
  EXPECT_NE(adsA, adsB);
  EXPECT_EQ(&adsA->engine(), &a.engine());
  EXPECT_EQ(&adsB->engine(), &b.engine());
  EXPECT_EQ(a.logged("AdDirector: != instance"), 0);
  EXPECT_EQ(b.logged("AdDirector: != instance"), 0);
  EXPECT_TRUE(adsA->gameObject().survivesSceneLoad() && adsB->gameObject().survivesSceneLoad());
  RemoteAds* promoA = RemoteAds::Instance(a.engine());
  RemoteAds* promoB = RemoteAds::Instance(b.engine());
  ASSERT_TRUE(promoA && promoB);
  EXPECT_EQ(&promoA->engine(), &a.engine());
  EXPECT_EQ(&promoB->engine(), &b.engine());
  for (Game* g : {&a, &b}) {
    EXPECT_NE(DontDestoryObject::Instance(g->engine()), nullptr);
    EXPECT_NE(DontDestoryObjectPopUp::Instance(g->engine()), nullptr);
    EXPECT_NE(DontDestoryObjectWall::Instance(g->engine()), nullptr);
  }
  EXPECT_NE(DontDestoryObject::Instance(a.engine()), DontDestoryObject::Instance(b.engine()));

  // Two sessions with different fields.
  std::string error;
  ASSERT_TRUE(SessionFields::instance().set(a.engine(), "stageSelected", 4, error)) << error;
  GameManager::Instance(b.engine()).characterID = 1;
  EXPECT_EQ(GameManager::Instance(a.engine()).stageSelected, 4);
  EXPECT_EQ(GameManager::Instance(b.engine()).stageSelected, 0);
  EXPECT_EQ(GameManager::Instance(a.engine()).characterID, 0);
  EXPECT_EQ(GameManager::Instance(b.engine()).characterID, 1);
  EXPECT_TRUE(GameManager::Instance(a.engine()).showAd && GameManager::Instance(b.engine()).showAd)
      << "each main menu marked its own session";

  // A scene loaded again in one game brings copies that go in that game only.
  a.load("RoomSelection");
  EXPECT_EQ(a.logged("AdDirector: != instance"), 1);
  EXPECT_EQ(b.logged("AdDirector: != instance"), 0);
  EXPECT_EQ(AdDirector::Instance(a.engine()), adsA) << "the first one stays";
  EXPECT_EQ(AdDirector::Instance(b.engine()), adsB);
  EXPECT_TRUE(a.errors().empty()) << a.errors().front();
  EXPECT_TRUE(b.errors().empty()) << b.errors().front();
}

TEST(TwoGamesTest, HandlesNeverCrossAndAGoneGamesHandlesReadAsMissing) {
  Game a("a");
  Game b("b");
  ASSERT_TRUE(a.booted() && b.booted()) << a.error() << b.error();
  GameObject* musicA = a.engine().find("Music");
  GameObject* musicB = b.engine().find("Music");
  ASSERT_TRUE(musicA && musicB);
  // The same scene built the same way: the slots coincide, only the engine tells them apart.
  ASSERT_EQ(musicA->id(), musicB->id());
  const ObjectRef refA = musicA->ref();
  const Ref<AdDirector> adsA(AdDirector::Instance(a.engine()));
  EXPECT_EQ(refA.get(), musicA);
  EXPECT_NE(refA.get(), musicB);
  EXPECT_FALSE(refA == musicB->ref());

  a.end();
  EXPECT_FALSE(refA) << "a destroyed engine's handles read as missing";
  EXPECT_EQ(refA.engine(), nullptr);
  EXPECT_THROW(*refA, MissingReference);
  EXPECT_FALSE(adsA);

  // The other game plays on, its copies told so in its own engine.
  b.load("RoomSelection");
  EXPECT_EQ(b.logged("AdDirector: != instance"), 1);
  EXPECT_EQ(b.engine().find("Music"), musicB);
  EXPECT_TRUE(b.errors().empty()) << b.errors().front();
}

}  // namespace
}  // namespace sw::testing
