/*
 * Runs the row of surgery buttons: a tap either starts the surgery or, while its padlock shows,
 * asks for a rewarded video. The stored keys decide which padlocks the start step hides, and from
 * then on the padlock objects themselves decide what a tap does. An unlock comes either from the
 * ad manager's answer, which relies on StageNumber from the last tap, or from earnByPlay, which
 * leaves its result in the engine's state for the next start step. Timed steps then open the
 * earned padlock and slide the pop-up out.
 */
#include "session/StageSelection.h"

#include <string>
#include <string_view>

#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/AudioSource.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"
#include "effects/moveTo.h"
#include "effects/moveToNew.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/Prefs.h"
#include "session/SceneStart.h"

namespace sw {

namespace {

// How long the congratulation pop-up stays in before it slides out.
constexpr float kCongratsSeconds = 2;

// Fetches a component that must be there; a missing one throws with the object's name, so callers
// can use the result without a test.
template <class T>
T& part(GameObject& object) {
  T* c = object.getComponent<T>();
  if (!c) throw MissingReference("\"" + object.name() + "\" lacks a component the pop-up needs");
  return *c;
}

// The stored key that unlocks a surgery; empty for one that is never locked.
std::string_view lockKey(int stage) {
  switch (stage) {
    case 1: return prefs::kMouth;
    case 4: return prefs::kFoot;
    case 5: return prefs::kLeg;
    default: return {};
  }
}

}  // namespace

GameObject& StageSelection::lockOf(int stage) const {
  // Checked before the cast to size_t, where surgery 0 would turn into a huge index. Surgery 4 is
  // levels[3].
  if (stage < 1 || stage > static_cast<int>(levels.size()))
    throw MissingReference("no surgery button " + std::to_string(stage));
  return levels[static_cast<size_t>(stage - 1)]->child(0);
}

bool StageSelection::rewardedReady(Engine& engine) {
  const AdDirector* ads = AdDirector::Instance(engine);
  // The order matters: each pointer is tested before the next test reads through it.
  return ads && !ads->isHideAds && ads->rewardBasedVideo && ads->rewardBasedVideo->isLoaded();
}

int StageSelection::earnByPlay(Engine& engine) {
  if (rewardedReady(engine)) return 0;
  for (int stage : {1, 4, 5}) {
    // At most one surgery is earned per call: with 1 already unlocked and 4 not, 4 is stored and
    // returned, and 5 waits for a later treatment.
    if (prefs::getInt(engine, lockKey(stage)) == 1) continue;
    prefs::setInt(engine, lockKey(stage), 1);
    // Noted after the key is written, so a store that throws leaves no padlock waiting to open.
    engine.services().state.get<EarnedSurgery>().stage = stage;
    return stage;
  }
  return 0;
}

void StageSelection::start() {
  scene_start::logSceneName(*this);
  EarnedSurgery& earned = engine().services().state.get<EarnedSurgery>();
  for (int stage : {1, 4, 5}) {
    if (prefs::getInt(engine(), lockKey(stage)) != 1) continue;
    // The one just earned keeps its padlock for a moment, so the child sees it open.
    if (stage == earned.stage) continue;
    lockOf(stage).setActive(false);
  }
  if (earned.stage != 0) {
    // The number moves from the engine's state to this component, so the opening is played on one
    // visit only. Leaving before the timer ends loses just the show: the key is already stored,
    // and the next visit hides the padlock at once.
    opening_ = earned.stage;
    earned.stage = 0;
    invoke("OpenEarnedLock", kLockShutSeconds);
  }
  if (InjectionHint) InjectionHint->setActive(GameManager::Instance(engine()).injectionAdvised);
  Loading->setActive(true);
  scene_start::playTitleBanner(*this, "SELECT SURGERY");
}

void StageSelection::StartMission(ObjectRef obj) {
  const int stage = scene_start::parseNumberName(obj);
  StageNumber = stage;
  // Kept in two places before the lock is looked at: StageNumber for the ad manager's answer,
  // stageSelected for the splash scene that follows.
  GameManager::Instance(engine()).stageSelected = stage;
  if (!lockKey(stage).empty()) {
    // The padlock on screen is asked, not the stored key, so the start step has to hide the
    // padlocks of unlocked surgeries. Surgeries without a key skip this and need no padlock child.
    if (lockOf(stage).activeInHierarchy()) {
      AdDirector* ads = AdDirector::Instance(engine());
      if (!ads) throw MissingReference("no AdDirector for the rewarded video");
      // With ads off the ad manager would not answer at all: the tap still gets its picture.
      if (ads->isHideAds) {
        showAdNotAvailable();
        return;
      }
      // The ad manager answers with UnlockStage or showAdNotAvailable on this object.
      ads->ShowRewardBasedVideo();
      return;
    }
    startSurgery();
    return;
  }
  log("unlocked level");
  startSurgery();
}

void StageSelection::startSurgery() {
  // A surgery begun answers the advice: the hand does not come back.
  GameManager::Instance(engine()).injectionAdvised = false;
  engine().scenes().loadScene(kStageSplashIndex);
}

void StageSelection::UnlockStage() {
  const std::string_view key = lockKey(StageNumber);
  if (!key.empty()) {
    // Stored before the padlock and pop-up change, so the unlock is kept even if one of those
    // steps throws.
    prefs::setInt(engine(), key, 1);
    log(std::string(key));
    log("StageNumber == " + std::to_string(StageNumber));
  }
  lockOf(StageNumber).setActive(false);
  Congrats_popup->child(0).setActive(true);
  Congrats_popup->child(1).setActive(false);
  ShowCongrats_popup();
}

void StageSelection::showAdNotAvailable() {
  Congrats_popup->child(0).setActive(false);
  Congrats_popup->child(1).setActive(true);
  ShowCongrats_popup();
}

void StageSelection::OpenEarnedLock() {
  GameObject& lock = lockOf(opening_);
  // Picture and sound are both optional; without them the padlock still grows and goes.
  if (auto* picture = lock.getComponent<SpriteRenderer>()) picture->setSprite("lock_open");
  if (auto* sound = gameObject().getComponent<AudioSource>()) sound->play();
  const Vec3 s = lock.localScale();
  // Grows from the padlock's own size: a scale of 0.8 becomes 1.0 across and up, depth unchanged.
  // The 0.25 seconds fit within kLockOpenSeconds, so the growth ends before the padlock is hidden.
  engine().tweens().start(lock, linearTween(TweenKind::ScaleTo, {s.x * 1.25f, s.y * 1.25f, s.z}, AxisXY, 0.25f));
  invoke("HideEarnedLock", kLockOpenSeconds);
}

void StageSelection::HideEarnedLock() { lockOf(opening_).setActive(false); }

void StageSelection::ShowCongrats_popup() {
  // The two movers share one object, so one is switched off before the other is switched on. The
  // two seconds run from here and include the slide in.
  part<moveTo>(*Congrats_popup).setEnabled(false);
  part<moveToNew>(*Congrats_popup).setEnabled(true);
  invoke("HideCongrats_popup", kCongratsSeconds);
}

void StageSelection::HideCongrats_popup() {
  part<moveToNew>(*Congrats_popup).setEnabled(false);
  part<moveTo>(*Congrats_popup).setEnabled(true);
}

void StageSelection::PreviousScene() { engine().scenes().loadScene("RoomSelection"); }
void StageSelection::showBackPopUp() { BackPopUp->setActive(true); }
void StageSelection::hideBackPopUp() { BackPopUp->setActive(false); }

// The names passed to invoke above are bound here too; keep both spellings the same when renaming
// a step.
void StageSelection::bind(Binder<StageSelection>& b) {
  b.field("levels", &StageSelection::levels);
  b.field("BackPopUp", &StageSelection::BackPopUp);
  b.field("Congrats_popup", &StageSelection::Congrats_popup);
  b.field("Loading", &StageSelection::Loading);
  b.field("InjectionHint", &StageSelection::InjectionHint);
  b.field("StageNumber", &StageSelection::StageNumber);
  b.method("StartMission", &StageSelection::StartMission);
  b.method("PreviousScene", &StageSelection::PreviousScene);
  b.method("showBackPopUp", &StageSelection::showBackPopUp);
  b.method("hideBackPopUp", &StageSelection::hideBackPopUp);
  b.method("ShowCongrats_popup", &StageSelection::ShowCongrats_popup);
  b.method("HideCongrats_popup", &StageSelection::HideCongrats_popup);
  b.method("UnlockStage", &StageSelection::UnlockStage);
  b.method("showAdNotAvailable", &StageSelection::showAdNotAvailable);
  b.method("OpenEarnedLock", &StageSelection::OpenEarnedLock);
  b.method("HideEarnedLock", &StageSelection::HideEarnedLock);
}

SW_REGISTER_COMPONENT(StageSelection);

}  // namespace sw
