/*
 * Carries out the steps that treatment controllers share, from the loading panel to the level
 * award. Scene objects are reached through need, element and part, whose exceptions abandon a step
 * midway, so changes made before the throw stay. Tool progress lives in the session's ToolCounter,
 * which advanceToolCounter raises and leaveTo clears. The gel steps work on one picker in a fixed
 * order: cap off, cotton taken, dip. Pop-up handlers and the award's continuation are called by
 * name, so a derived controller must offer them under those names.
 */
#include "scenes/TreatmentController.h"

#include <string>

#include "effects/ScaleUpDown.h"
#include "platform/ads/AdNetwork.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "session/AvatarandLevelScript.h"
#include "session/GameManager.h"
#include "session/StageSelection.h"
#include "session/Prefs.h"
#include "session/SceneStart.h"
#include "tools/DragAndColide.h"

namespace sw {

GameObject& TreatmentController::need(const ObjectRef& ref, std::string_view field) {
  GameObject* o = ref.get();
  if (!o) throw MissingReference(std::string(field) + " is not set");
  return *o;
}

GameObject& TreatmentController::element(const std::vector<ObjectRef>& list, int index, std::string_view field) {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw MissingReference(std::string(field) + " has no element " + std::to_string(index));
  GameObject* o = list[static_cast<size_t>(index)].get();
  if (!o) throw MissingReference(std::string(field) + " element " + std::to_string(index) + " is not set");
  return *o;
}

void TreatmentController::startScene(const ObjectRef& loading, std::string_view title) {
  scene_start::logSceneName(*this);
  need(loading, "Loading").setActive(true);
  scene_start::playTitleBanner(*this, title);
}

// Only switches the chosen child on. The other patients are not hidden here, so the scene must
// start them inactive if one alone is to show.
void TreatmentController::showPatient(const ObjectRef& patients, std::string_view field) {
  need(patients, field).child(GameManager::Instance(engine()).characterID).setActive(true);
}

void TreatmentController::update() {
  // An ad on screen takes the key: it closes the ad, never opens the pop-up behind it.
  if (!engine().input().backPressed() || backKeyTakenByAd(engine())) return;
  const ObjectRef* popUp = backPopUpForKey();
  if (!popUp) return;
  // The pop-up's own active flag is the only record of open or closed, so the key stays in step
  // with the pop-up's buttons.
  const bool open = need(*popUp, "BackPopUp").activeSelf();
  engine().callMethod(*this, open ? "hideBackPopUp" : "showBackPopUp");
}

void TreatmentController::showPopUp(const ObjectRef& backPopUp) { need(backPopUp, "BackPopUp").setActive(true); }
void TreatmentController::hidePopUp(const ObjectRef& backPopUp) { need(backPopUp, "BackPopUp").setActive(false); }

void TreatmentController::leaveTo(std::string_view scene) {
  GameManager::Instance(engine()).ToolCounter = 0;
  // Every treatment ends at "Last": the finish that earns a locked surgery by play.
  if (scene == "Last") StageSelection::earnByPlay(engine());
  engine().scenes().loadScene(scene);
}

// Unlike the overload by name, this one never credits a finish, whichever scene the index stands
// for.
void TreatmentController::leaveTo(int buildIndex) {
  GameManager::Instance(engine()).ToolCounter = 0;
  engine().scenes().loadScene(buildIndex);
}

void TreatmentController::goBackTo(std::string_view scene) { engine().scenes().loadScene(scene); }

bool TreatmentController::inScene(std::string_view scene) const { return engine().scenes().currentName() == scene; }

int TreatmentController::advanceToolCounter() {
  GameManager& session = GameManager::Instance(engine());
  log("show tool number = " + std::to_string(session.ToolCounter));
  return ++session.ToolCounter;
}

// With ToolCounter at 2, the counter becomes 3, group 2 hides and group 3 shows. On the last group
// the counter has risen and that group is hidden before the second lookup throws, so the last tool
// must not call this.
void TreatmentController::showNextTool(const std::vector<ObjectRef>& gpTools) {
  const int shown = advanceToolCounter();
  element(gpTools, shown - 1, "gpTools").setActive(false);
  element(gpTools, shown, "gpTools").setActive(true);
}

void TreatmentController::gelCapOff(const ObjectRef& cap, const ObjectRef& picker, const ObjectRef& cotton) {
  SW_NEED(cap).setActive(false);
  GameObject& tool = SW_NEED(picker);
  setPart<BoxCollider>(tool, "BoxCollider", true);
  setPart<ScaleUpDown>(tool, "ScaleUpDown", true);
  setPart<ScaleUpDown>(SW_NEED(cotton), "ScaleUpDown", true);
}

// Re-arm: the same picker now aims at the gel bottle.
void TreatmentController::gelCottonTaken(const ObjectRef& picker, const ObjectRef& cotton, const ObjectRef& gelBottle,
                                         std::string_view withCotton, std::string_view bottleMethod) {
  GameObject& tool = SW_NEED(picker);
  DragAndColide& drag = part<DragAndColide>(tool);
  drag.isDragging = false;
  SW_NEED(cotton).setActive(false);
  part<SpriteRenderer>(tool).setSprite(std::string(withCotton));
  // Target and method change as a pair: with only the first changed, reaching the bottle would
  // call the cotton's method again.
  drag.collisionObject = gelBottle;
  drag.targetFunction = std::string(bottleMethod);
}

void TreatmentController::gelDip(const ObjectRef& picker, const ObjectRef& gelBottle) {
  GameObject& tool = SW_NEED(picker);
  tool.setLocalScale({0.7f, 0.7f, 0});
  // With its collider off, the bottle also stops being ready for a StepHint that has it as its
  // zone.
  setPart<BoxCollider>(SW_NEED(gelBottle), "BoxCollider", false);
  setPart<AnimationPlayer>(tool, "AnimationPlayer", true);  // the dip
}

void TreatmentController::finish(const ObjectRef& nextButton, const ObjectRef& balloons) {
  need(nextButton, "the next button").setActive(true);
  need(balloons, "Balloons").setActive(true);
}

void TreatmentController::levelAward(const ObjectRef& nextButton, std::string_view continuation) {
  Engine& e = engine();
  // Hidden first, because the continuation may be 3.1 s away and another press in that time would
  // raise the level again.
  need(nextButton, "the next button").setActive(false);
  if (prefs::getInt(e, prefs::kLevelAchieved) < kTopLevel)
    prefs::setInt(e, prefs::kLevelAchieved, prefs::getInt(e, prefs::kLevelAchieved) + 1);
  // Read before the rank component runs: it moves the target on when the level reaches it.
  const int level = prefs::getInt(e, prefs::kLevelAchieved);
  // For example, level 3 with target 4 rises to 4 and matches. The rank component then stores 6,
  // and a comparison with that would skip the wait.
  const int target = prefs::getInt(e, prefs::kTargetLevel);

  GameObject* kite = e.find("KiteMenu");
  if (!kite) throw MissingReference("no active object \"KiteMenu\" for the level award");
  part<AvatarandLevelScript>(*kite).LevelFunction();

  if (level == target) invoke(continuation, kRankedContinuationDelay);
  else if (!e.callMethod(*this, continuation))
    throw MissingReference(className() + " has no continuation " + std::string(continuation));
}

}  // namespace sw
