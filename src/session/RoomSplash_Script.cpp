/*
 * Reads the room flags and the patient number from the session, shows the matching pictures, and
 * picks the following scene by the nurse flag. It changes nothing in the session, so going back
 * and choosing again starts from the room scene's own reset.
 */
#include "session/RoomSplash_Script.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void RoomSplash_Script::start() {
  scene_start::logSceneName(*this);
  const GameManager& session = GameManager::Instance(engine());
  // The two flags are tested independently, so it is the room scene that keeps them from both
  // being set.
  if (session.NurseRoom_Flag) {
    doctors->child(0).setActive(true);
    characters->child(session.characterID).setActive(true);
  }
  if (session.DoctorRoom_Flag) {
    doctors->child(1).setActive(true);
    characters->child(session.characterID).setActive(true);
  }
}

void RoomSplash_Script::showBackPopUp() { BackPopUp->setActive(true); }
void RoomSplash_Script::hideBackPopUp() { BackPopUp->setActive(false); }

void RoomSplash_Script::PreviousScene() { engine().scenes().loadScene("RoomSelection"); }

void RoomSplash_Script::NextScene() {
  // Only the nurse flag is asked; when it is false, the way leads to "StageSelection".
  engine().scenes().loadScene(GameManager::Instance(engine()).NurseRoom_Flag ? "CheckUpScene" : "StageSelection");
}

void RoomSplash_Script::bind(Binder<RoomSplash_Script>& b) {
  b.field("characters", &RoomSplash_Script::characters);
  b.field("doctors", &RoomSplash_Script::doctors);
  b.field("BackPopUp", &RoomSplash_Script::BackPopUp);
  b.method("showBackPopUp", &RoomSplash_Script::showBackPopUp);
  b.method("hideBackPopUp", &RoomSplash_Script::hideBackPopUp);
  b.method("PreviousScene", &RoomSplash_Script::PreviousScene);
  b.method("NextScene", &RoomSplash_Script::NextScene);
}

SW_REGISTER_COMPONENT(RoomSplash_Script);

}  // namespace sw
