/*
 * Records which room the child picks as a flag on the session's GameManager and moves on to the
 * next scene. The start step clears both flags before a button can set one, so a choice from an
 * earlier visit does not linger. The choice leaves this scene only through those flags; C_NO stays
 * on the component.
 */
#include "session/RoomSelection.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void RoomSelection::start() {
  scene_start::logSceneName(*this);
  scene_start::playTitleBanner(*this, "SELECT ROOM");
  // Only the choice made on this visit counts.
  GameManager::Instance(engine()).NurseRoom_Flag = false;
  GameManager::Instance(engine()).DoctorRoom_Flag = false;
  if (DoctorHint) DoctorHint->setActive(GameManager::Instance(engine()).injectionAdvised);
  AdsLoading->setActive(true);
}

void RoomSelection::showBackPopUp() { BackPopUp->setActive(true); }
void RoomSelection::hideBackPopUp() { BackPopUp->setActive(false); }

void RoomSelection::CharacterPressed(ObjectRef Obj) {
  // Parsing comes first: a name that is no number throws before a flag is set or a scene loaded.
  // "1" means the nurse, while "2" and "0" both mean the doctor.
  C_NO = scene_start::parseNumberName(Obj);
  if (C_NO == 1) {
    GameManager::Instance(engine()).NurseRoom_Flag = true;
  } else {
    GameManager::Instance(engine()).DoctorRoom_Flag = true;
  }
  engine().scenes().loadScene("SplashAfterRoom");
}

// Works by build order, so the scene to return to must stay directly before this one.
void RoomSelection::PreviousScene() { engine().scenes().loadScene(engine().scenes().currentIndex() - 1); }

void RoomSelection::bind(Binder<RoomSelection>& b) {
  b.field("AdsLoading", &RoomSelection::AdsLoading);
  b.field("StarParticles", &RoomSelection::StarParticles);
  b.field("characters", &RoomSelection::characters);
  b.field("C_NO", &RoomSelection::C_NO);
  b.field("BackPopUp", &RoomSelection::BackPopUp);
  b.field("DoctorHint", &RoomSelection::DoctorHint);
  b.method("showBackPopUp", &RoomSelection::showBackPopUp);
  b.method("hideBackPopUp", &RoomSelection::hideBackPopUp);
  b.method("CharacterPressed", &RoomSelection::CharacterPressed);
  b.method("PreviousScene", &RoomSelection::PreviousScene);
}

SW_REGISTER_COMPONENT(RoomSelection);

}  // namespace sw
