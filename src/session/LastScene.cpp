/*
 * Runs the closing scene: it shows the banner and the chosen patient, offers the more-games link,
 * and counts next-patient presses on the way back to room selection. The patient index and the
 * press count live in the GameManager session, which outlasts the scene, so the main menu can
 * later read the count for its rate pop-up.
 */
#include "session/LastScene.h"

#include <cstdint>
#include <string>

#include "ads/AdDirector.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void LastScene::start() {
  scene_start::logSceneName(*this);
  Loading->setActive(true);
  scene_start::playTitleBanner(*this, "CONGRATULATIONS");
  // characterID is the child index itself, so the order of the pictures under characters must
  // match the patient numbers.
  characters->child(GameManager::Instance(engine()).characterID).setActive(true);
}

void LastScene::MoreFun() {
  AdDirector* ads = AdDirector::Instance(engine());
  if (!ads) throw MissingReference("no AdDirector for the more-games link");
  const std::string link = ads->ShowMoreFun();
  openGuardedLink(engine(), link);
}

void LastScene::showBackPopUp() { BackPopUp->setActive(true); }
void LastScene::hideBackPopUp() { BackPopUp->setActive(false); }

void LastScene::NextPatient() {
  scene_start::logEvent(*this, "ReplayBtn_Clicked");
  // A reference, so the increment below writes to the session; with a copy the press would be
  // lost.
  int32_t& presses = GameManager::Instance(engine()).showRatePopUpInteger;
  // A counter at its top stays there: wrapping would make it negative.
  if (presses == INT32_MAX) log("LastScene: showRatePopUpInteger stays at " + std::to_string(presses));
  else ++presses;
  engine().scenes().loadScene("RoomSelection");
}

void LastScene::bind(Binder<LastScene>& b) {
  b.field("characters", &LastScene::characters);
  b.field("BackPopUp", &LastScene::BackPopUp);
  b.field("Loading", &LastScene::Loading);
  b.method("MoreFun", &LastScene::MoreFun);
  b.method("showBackPopUp", &LastScene::showBackPopUp);
  b.method("hideBackPopUp", &LastScene::hideBackPopUp);
  b.method("NextPatient", &LastScene::NextPatient);
}

SW_REGISTER_COMPONENT(LastScene);

}  // namespace sw
