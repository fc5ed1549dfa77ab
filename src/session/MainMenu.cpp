/*
 * Sets the menu up from the session, then answers button calls and the back key. start() makes
 * sure the parents' rules object exists, looks up three scene objects by name or position and
 * hides them; update() and Play() rely on those references afterwards. The store, more-games and
 * social links all pass through openLink() to the guarded opener. What must outlast the scene,
 * such as the music switch, is written to the GameManager session and read back by the next
 * start().
 */
#include "session/MainMenu.h"

#include <string>

#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/GameConfig.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/ParentalGate.h"
#include "session/DontDestoryObject.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/SpriteRenderer.h"
#include "session/GameManager.h"
#include "session/ParentsCorner.h"
#include "session/ParentsSettings.h"
#include "session/PlayTimeLimit.h"
#include "session/SceneStart.h"

namespace sw {

namespace {

constexpr const char* kParentsButton = "ParentsButton";

AdDirector& adDirector(const Component& caller) {
  AdDirector* ads = AdDirector::Instance(caller.engine());
  if (!ads) throw MissingReference("no AdDirector for the more-games icons");
  return *ads;
}

// The music source belongs to another object, so it is looked up at each use instead of being a
// bound field. A missing holder or source throws an error that says which of the two is absent.
AudioSource& music(const Component& caller) {
  auto* holder = caller.engine().findObjectOfType<DontDestoryObject>();
  if (!holder) throw MissingReference("no music object (DontDestoryObject)");
  auto* source = holder->gameObject().getComponent<AudioSource>();
  if (!source) throw MissingReference("the music object has no AudioSource");
  return *source;
}

// Children are picked by position, so reordering them under "KiteMenu" would change which pop-up
// comes back. The count must be greater than the index: index 6 needs at least seven children.
ObjectRef kiteMenuChild(const Component& caller, int index) {
  GameObject* kite = caller.engine().find("KiteMenu");
  if (!kite) throw MissingReference("no active object \"KiteMenu\"");
  if (kite->childCount() <= index)
    throw MissingReference("\"KiteMenu\" has no child " + std::to_string(index));
  return kite->childRef(index);
}

}  // namespace

void MainMenu::start() {
  scene_start::logSceneName(*this);
  parents::ensureRules(engine());
  addParentsButton();
  adDirector(*this).ShowCustomMoreFun();
  GameManager& gm = GameManager::Instance(engine());
  // The first menu of a run asks for no interstitial; every later one does.
  if (gm.showAd) AdsLoading->setActive(true);
  // Set only after the test above, so the first menu still reads false and the next one reads
  // true. The flag lives in the session and so survives the scene change.
  gm.showAd = true;
  // Counts 3, 5 and 7 show the pop-up; 1 fails the first test and 4 fails the second.
  if (gm.showRatePopUpInteger > 2 && gm.showRatePopUpInteger % 2 == 1) RatePopup->setActive(true);

  // These lookups want active objects, as their errors say, so they must come before the hiding
  // below. Once stored, the references still reach the objects while they are hidden.
  GameObject* box = engine().find("SceneBox");
  if (!box) throw MissingReference("no active object \"SceneBox\"");
  SceneBox = box->ref();
  ProfilePopUp = kiteMenuChild(*this, 3);
  acheivementPopUp = kiteMenuChild(*this, 6);

  acheivementPopUp->setActive(false);
  SceneBox->setActive(false);
  ProfilePopUp->setActive(false);

  // Only the muted case changes anything: otherwise the two buttons stay as the scene has them.
  if (gm.Mute) {
    MusicOffBtn->setActive(true);
    MusicOnBtn->setActive(false);
  }
}

void MainMenu::update() {
  // A press that an ad has taken is ignored, and the ad is asked about only when there was a
  // press.
  if (!engine().input().backPressed() || backKeyTakenByAd(engine())) return;
  // The grown-up check and the rest screen take the key themselves; nothing opens under them.
  if (ParentalGate::open(engine()) || PlayTimeLimit::resting(engine())) return;
  if (exitMenu->activeSelf() || acheivementPopUp->activeSelf() || ProfilePopUp->activeSelf()) {
    // An open profile or ranking pop-up stays open: the key only keeps the exit pop-up off it.
    engine().setTimeScale(1);
    // With the exit pop-up already showing, this is the second press of the key, which takes the
    // pop-up away again.
    exitMenu->setActive(false);
    scene_start::logEvent(*this, "ExitPopUp_Hide");
  } else {
    exitMenu->setActive(true);
    scene_start::logEvent(*this, "ExitPopUp_Show");
  }
}

void MainMenu::Play() {
  // start() put these icons up, so they are taken down before the scene is left.
  adDirector(*this).HideCustomMoreFun();
  SceneBox->setActive(true);
  // The next scene is chosen by number, not by name: from index 0 this loads index 1. The order of
  // the scene list therefore decides where Play leads.
  engine().scenes().loadScene(engine().scenes().currentIndex() + 1);
}

// The word in what serves the log lines only. Without a link opener the method stops after
// logging; an empty link is logged too, but is still handed on to openGuardedLink().
void MainMenu::openLink(const std::string& link, const char* what) {
  LinkOpener* links = engine().services().links;
  if (!links) {
    log(std::string("MainMenu: no link opener, ") + what + " link not opened");
    return;
  }
  if (link.empty()) log(std::string("MainMenu: no ") + what + " link set");
  openGuardedLink(engine(), link);
}

void MainMenu::RateUs() {
  scene_start::logEvent(*this, "RateUs_Clicked");
  std::string link;
  // Without a configuration the link stays empty, and openLink() then notes that in the log.
  if (const GameConfig* config = engine().services().config)
    link = buildStoreLink(config->getString("links.rateUs"), engine().services().packageId);
  openLink(link, "rate");
}

void MainMenu::MoreFun() {
  scene_start::logEvent(*this, "MoreFun_Clicked");
  std::string link;
  const GameConfig* config = engine().services().config;
  AdDirector* ads = AdDirector::Instance(engine());
  if (config && ads) {
    // A negative account number becomes a huge size_t, so the single comparison with names.size()
    // covers both ends of the array. An account outside it leaves the link empty.
    const auto account = static_cast<size_t>(ads->gameAccount);
    const auto& names = EnumNames<GameAccount>::names;
    if (account < names.size()) link = config->getString(std::string("links.moreGames.") + names[account]);
  }
  openLink(link, "more-games");
}

void MainMenu::OpenFB() {
  std::string link;
  if (const GameConfig* config = engine().services().config) link = config->getString("links.social");
  openLink(link, "social");
}

void MainMenu::YesExit() {
  scene_start::logEvent(*this, "ExitBtn_Clicked");
  // This only raises a flag for the engine's services; the method returns as usual and the menu
  // stays as it is.
  engine().services().quitRequested = true;
}

void MainMenu::NoExit() {
  scene_start::logEvent(*this, "DontExitBtn_Clicked");
  exitMenu->setActive(false);
}

void MainMenu::DontRate() {
  scene_start::logEvent(*this, "RatePopUp_Closed");
  RatePopup->setActive(false);
}

// Despite its name this switches the music off, because it belongs to the button that is shown
// while music plays. Mute carries the choice to the next start(), which sets the buttons by it;
// MusicOff() is the exact reverse.
void MainMenu::MusicOn() {
  MusicOffBtn->setActive(true);
  MusicOnBtn->setActive(false);
  music(*this).stop();
  GameManager::Instance(engine()).Mute = true;
}

void MainMenu::MusicOff() {
  MusicOffBtn->setActive(false);
  MusicOnBtn->setActive(true);
  music(*this).play();
  GameManager::Instance(engine()).Mute = false;
}

void MainMenu::addParentsButton() {
  Engine& e = engine();
  // An object that already has this name is kept, so no second button is laid over it.
  if (e.find(kParentsButton)) return;
  GameObject& o = e.createObject(kParentsButton);
  // Small, at the left edge just under the top bar: clear of the bar's own buttons, of the
  // child's buttons and of the banner strip at the bottom.
  o.setPosition({-7.35f, 2.55f, 0});
  o.setLocalScale({0.55f, 0.55f, 1});
  auto& s = e.addComponent<SpriteRenderer>(o);
  s.sprite = "btn_parents";
  s.sortingOrder = 40;
  e.addComponent<BoxCollider>(o).size = {1.6f, 1.6f, 1};
  auto& b = e.addComponent<Button>(o);
  b.clickSound.name = "click";
  // The action finds its method by text, so the name must match the entry in bind().
  b.onClick = {CallAction{gameObject().ref(), "OpenParentsCorner", {}}};
}

void MainMenu::OpenParentsCorner() {
  scene_start::logEvent(*this, "ParentsCorner_Clicked");
  // The answer can come after this menu is gone, so the callback holds a Ref and does nothing when
  // get() returns null. A captured plain pointer could dangle.
  const Ref<MainMenu> self(this);
  ParentalGate::askThen(engine(), "the parents' corner", [self] {
    if (MainMenu* m = self.get()) m->engine().scenes().loadScene(ParentsCorner::kSceneName);
  });
}

void MainMenu::bind(Binder<MainMenu>& b) {
  b.field("exitMenu", &MainMenu::exitMenu);
  b.field("RatePopup", &MainMenu::RatePopup);
  b.field("AdsLoading", &MainMenu::AdsLoading);
  b.field("MusicOnBtn", &MainMenu::MusicOnBtn);
  b.field("MusicOffBtn", &MainMenu::MusicOffBtn);
  b.field("SceneBox", &MainMenu::SceneBox);
  b.field("ProfilePopUp", &MainMenu::ProfilePopUp);
  b.field("acheivementPopUp", &MainMenu::acheivementPopUp);
  b.method("Play", &MainMenu::Play);
  b.method("RateUs", &MainMenu::RateUs);
  b.method("MoreFun", &MainMenu::MoreFun);
  b.method("OpenFB", &MainMenu::OpenFB);
  b.method("YesExit", &MainMenu::YesExit);
  b.method("NoExit", &MainMenu::NoExit);
  b.method("DontRate", &MainMenu::DontRate);
  b.method("MusicOn", &MainMenu::MusicOn);
  b.method("MusicOff", &MainMenu::MusicOff);
  b.method("OpenParentsCorner", &MainMenu::OpenParentsCorner);
}

SW_REGISTER_COMPONENT(MainMenu);

}  // namespace sw
