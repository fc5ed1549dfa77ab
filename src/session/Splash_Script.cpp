/*
 * Shows one picture picked by two session values, the patient and the chosen surgery, and turns
 * the surgery number into the index of the next scene. Both steps read GameManager afresh and
 * change nothing in it, so the choice must be stored before this scene loads. Going back leads to
 * the room choice by name.
 */
#include "session/Splash_Script.h"

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void Splash_Script::start() {
  scene_start::logSceneName(*this);
  const GameManager& session = GameManager::Instance(engine());
  int surgery = 0;
  // Surgeries count from 1 and children from 0, so surgery 4 shows child 3. The checked
  // subtraction keeps the smallest int from overflowing, which is undefined for signed numbers.
  if (__builtin_sub_overflow(session.stageSelected, 1, &surgery))
    throw MissingReference("stageSelected " + std::to_string(session.stageSelected) + " names no surgery");
  characters->child(session.characterID).child(surgery).setActive(true);
}

void Splash_Script::showBackPopUp() { BackPopUp->setActive(true); }
void Splash_Script::hideBackPopUp() { BackPopUp->setActive(false); }

void Splash_Script::PreviousScene() { engine().scenes().loadScene("RoomSelection"); }

// Surgery n's scene is build index n + 8.
void Splash_Script::NextScene() {
  const int32_t stage = GameManager::Instance(engine()).stageSelected;
  int index = 0;
  // Surgery 1 gives index 9 and surgery 5 gives 13. A sum that does not fit an int throws before a
  // scene is loaded.
  if (__builtin_add_overflow(stage, 8, &index))
    throw MissingReference("stageSelected " + std::to_string(stage) + " names no surgery scene");
  engine().scenes().loadScene(index);
}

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
