/*
 * Turns on one picture from a two-level tree, picked by the session's characterID and
 * stageSelected, and has buttons that open or close the back pop-up or change scene.
 */
#include "session/Splash_Script.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void Splash_Script::start() {
  scene_start::logSceneName(*this);
  const GameManager& session = GameManager::Instance(engine());
  // characterID counts from 0, stageSelected from 1: with 2 and 4 this shows child 3 of child 2.
  characters->child(session.characterID).child(session.stageSelected - 1).setActive(true);
}

void Splash_Script::showBackPopUp() { BackPopUp->setActive(true); }
void Splash_Script::hideBackPopUp() { BackPopUp->setActive(false); }

void Splash_Script::PreviousScene() { engine().scenes().loadScene("RoomSelection"); }

// Read again at the press: stage 4 loads build index 12.
void Splash_Script::NextScene() { engine().scenes().loadScene(GameManager::Instance(engine()).stageSelected + 8); }

void Splash_Script::bind(Binder<Splash_Script>& b) {
  b.field("characters", &Splash_Script::characters);
  b.field("BackPopUp", &Splash_Script::BackPopUp);
  b.method("showBackPopUp", &Splash_Script::showBackPopUp);
  b.method("hideBackPopUp", &Splash_Script::hideBackPopUp);
  b.method("PreviousScene", &Splash_Script::PreviousScene);
  b.method("NextScene", &Splash_Script::NextScene);
}

SW_REGISTER_COMPONENT(Splash_Script);

}  // namespace sw
