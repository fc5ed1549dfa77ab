/*
 * Runs a simple room from text fields set in the scene: start shows the title if there is one, and
 * the three button methods end in go, which turns a destination text into a scene load.
 */
#include "session/StandInScene.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"

namespace sw {

void StandInScene::start() {
  scene_start::logSceneName(*this);
  if (!title.empty()) scene_start::playTitleBanner(*this, title);
}

void StandInScene::NextScene() { go(nextScene); }
void StandInScene::PreviousScene() { go(backScene); }

void StandInScene::PickStage(ObjectRef button) {
  // Stored before go, so the next scene can read it at its start; a name that is no number throws
  // first and changes nothing.
  GameManager::Instance(engine()).stageSelected = scene_start::parseNumberName(button);
  go(nextScene);
}

void StandInScene::go(const std::string& where) {
  if (where.empty()) return;
  SceneManager& scenes = engine().scenes();
  // At index 8, "+1" loads 9 and "-1" loads 7; an unsigned "8" is passed on as text.
  if (where[0] == '+' || where[0] == '-') {
    scenes.loadScene(scenes.currentIndex() + scene_start::parseDecimal(where));
  } else {
    scenes.loadScene(where);  // a name, or a build index written in digits
  }
}

void StandInScene::bind(Binder<StandInScene>& b) {
  b.field("title", &StandInScene::title);
  b.field("nextScene", &StandInScene::nextScene);
  b.field("backScene", &StandInScene::backScene);
  b.method("NextScene", &StandInScene::NextScene);
  b.method("PreviousScene", &StandInScene::PreviousScene);
  b.method("PickStage", &StandInScene::PickStage);
}

SW_REGISTER_COMPONENT(StandInScene);

}  // namespace sw
