/*
 * Shows the parents' choices as text and changes them one press at a time. Each change takes the
 * same path: store the new value, have the rules object read it again, then redraw the labels from
 * the store, so the screen shows what was kept and not what was asked for. Starting again leads
 * through three pop-ups in turn: resetAsk, resetSure and, once progress has been removed,
 * resetDone.
 */
#include "session/ParentsCorner.h"

#include <algorithm>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "session/GameManager.h"
#include "session/ParentsSettings.h"
#include "session/SceneStart.h"

namespace sw {

namespace {

// An unset reference or an object without a TextMesh throws with the field's name in the message,
// so a wiring mistake in the scene can be traced to its field.
void setText(const ObjectRef& ref, const char* field, const std::string& text) {
  GameObject* o = ref.get();
  if (!o) throw MissingReference(std::string("ParentsCorner.") + field + " is not set");
  auto* t = o->getComponent<TextMesh>();
  if (!t) throw MissingReference(std::string("ParentsCorner.") + field + " has no TextMesh");
  t->text = text;
}

void setActive(const ObjectRef& ref, const char* field, bool on) {
  GameObject* o = ref.get();
  if (!o) throw MissingReference(std::string("ParentsCorner.") + field + " is not set");
  o->setActive(on);
}

}  // namespace

void ParentsCorner::start() {
  scene_start::logSceneName(*this);
  // An existing rules object is simply returned, so coming from the main menu makes no second one.
  // The call matters when this scene is the first to need it.
  parents::ensureRules(engine());
  show();
}

void ParentsCorner::update() {
  if (!engine().input().backPressed() || backKeyTakenByAd(engine()) || ParentalGate::open(engine())) return;
  // Null is tolerated here, unlike in setActive(): a pop-up that is not set counts as closed.
  // resetDone is not asked about, so with only that note showing the key leaves the corner.
  const GameObject* ask = resetAsk.get();
  const GameObject* sure = resetSure.get();
  if ((ask && ask->activeSelf()) || (sure && sure->activeSelf())) ResetNo();
  else Back();
}

void ParentsCorner::show() {
  Engine& e = engine();
  setText(musicValue, "musicValue", std::to_string(parents::volume(e, parents::kMusicVolume)) + " / 10");
  setText(soundValue, "soundValue", std::to_string(parents::volume(e, parents::kSoundVolume)) + " / 10");
  setText(easyTouchValue, "easyTouchValue", parents::easyTouch(e) ? "On" : "Off");
  // A limit of 0 means no limit, so it is shown as "Off"; "0 min a day" would read as no play at
  // all.
  const int limit = parents::playLimit(e);
  setText(limitValue, "limitValue", limit == 0 ? "Off" : std::to_string(limit) + " min a day");
}

void ParentsCorner::stepVolume(bool music, int by) {
  const std::string_view key = music ? parents::kMusicVolume : parents::kSoundVolume;
  // The sum may leave the range, and setVolume() brings it back: at 10 a step up asks for 11 and
  // stores 10, at 0 a step down asks for -1 and stores 0.
  parents::setVolume(engine(), key, parents::volume(engine(), key) + by);
  parents::refreshRules(engine());
  show();
}

void ParentsCorner::MusicDown() { stepVolume(true, -1); }
void ParentsCorner::MusicUp() { stepVolume(true, 1); }
void ParentsCorner::SoundDown() { stepVolume(false, -1); }
void ParentsCorner::SoundUp() { stepVolume(false, 1); }

void ParentsCorner::ToggleEasyTouch() {
  parents::setEasyTouch(engine(), !parents::easyTouch(engine()));
  parents::refreshRules(engine());
  show();
}

void ParentsCorner::NextLimit() {
  const auto& limits = parents::kPlayLimits;
  const auto at = std::find(limits.begin(), limits.end(), parents::playLimit(engine()));
  // From 15 this moves on to 30, and from 60, the last entry, it wraps round to 0. The test for
  // end() must come first, because at + 1 may not be formed from end().
  const auto next = at == limits.end() || at + 1 == limits.end() ? limits.begin() : at + 1;
  parents::setPlayLimit(engine(), *next);
  parents::refreshRules(engine());
  show();
}

void ParentsCorner::StartAgain() { setActive(resetAsk, "resetAsk", true); }

void ParentsCorner::ResetYes() {
  setActive(resetAsk, "resetAsk", false);
  setActive(resetSure, "resetSure", true);
}

void ParentsCorner::ResetSureYes() {
  setActive(resetSure, "resetSure", false);
  // This clears stored progress only; the session in memory still holds the old counters until it
  // is replaced below.
  parents::resetProgress(engine());
  // A fresh session too, but the menu has been seen and the music keeps its switch.
  GameManager& gm = GameManager::Instance(engine());
  // gm refers to the live session, so Mute must be copied before the assignment overwrites it.
  const bool mute = gm.Mute;
  gm = GameManager{};
  gm.Mute = mute;
  // Left at false, the next main menu would pass for the first of the run and would not show its
  // AdsLoading panel.
  gm.showAd = true;
  log("parents: all progress reset");
  setActive(resetDone, "resetDone", true);
}

// Closing both pop-ups whichever is open lets this one method answer No to either question and
// serve the back key as well.
void ParentsCorner::ResetNo() {
  setActive(resetAsk, "resetAsk", false);
  setActive(resetSure, "resetSure", false);
}

// The menu's start() runs afresh and takes Mute and showAd from the session, which is why the
// reset above sets them.
void ParentsCorner::Back() { engine().scenes().loadScene("MainMenu"); }

void ParentsCorner::bind(Binder<ParentsCorner>& b) {
  b.field("musicValue", &ParentsCorner::musicValue);
  b.field("soundValue", &ParentsCorner::soundValue);
  b.field("easyTouchValue", &ParentsCorner::easyTouchValue);
  b.field("limitValue", &ParentsCorner::limitValue);
  b.field("resetAsk", &ParentsCorner::resetAsk);
  b.field("resetSure", &ParentsCorner::resetSure);
  b.field("resetDone", &ParentsCorner::resetDone);
  b.method("MusicDown", &ParentsCorner::MusicDown);
  b.method("MusicUp", &ParentsCorner::MusicUp);
  b.method("SoundDown", &ParentsCorner::SoundDown);
  b.method("SoundUp", &ParentsCorner::SoundUp);
  b.method("ToggleEasyTouch", &ParentsCorner::ToggleEasyTouch);
  b.method("NextLimit", &ParentsCorner::NextLimit);
  b.method("StartAgain", &ParentsCorner::StartAgain);
  b.method("ResetYes", &ParentsCorner::ResetYes);
  b.method("ResetSureYes", &ParentsCorner::ResetSureYes);
  b.method("ResetNo", &ParentsCorner::ResetNo);
  b.method("Back", &ParentsCorner::Back);
}

SW_REGISTER_COMPONENT(ParentsCorner);

}  // namespace sw
