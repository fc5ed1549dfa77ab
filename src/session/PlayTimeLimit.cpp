/*
 * Counts the seconds played each day against the parents' limit and covers the game with a rest
 * screen once they are used up. refresh() loads the limit and the day's count, update() adds to
 * the count and saves it from time to time, and the rest object itself, found by name, tells
 * whether the child is resting. The screen goes when a new day starts, when a grown-up extends
 * play through the parental gate, or when a refreshed limit is no longer reached.
 */
#include "session/PlayTimeLimit.h"

#include "platform/components/BackKeyButton.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/ParentalGate.h"
#include "scenes/TreatmentController.h"
#include "session/ParentsSettings.h"
#include "session/Prefs.h"

namespace sw {

namespace {

// In front of the scene and the canvas, behind the grown-up check (0.8) and the ads (0.5).
constexpr float kDepth = 0.85f;
// The wall uses this order, the frame one more, the moon and words two more, and the grown-up
// button three more, so each layer draws over the one before.
constexpr int kOrder = 29000;
constexpr Color kInk{0.29f, 0.17f, 0.23f, 1.0f};

}  // namespace

void PlayTimeLimit::awake() { refresh(); }

void PlayTimeLimit::refresh() {
  Engine& e = engine();
  limit_ = parents::playLimit(e);
  const int today = parents::dayOf(parents::clock(e).now());
  day_ = prefs::getInt(e, parents::kPlayDay);
  // Seconds stored for another day do not count: 800 saved yesterday gives 0 today. The stored day
  // must be compared before day_ is overwritten on the next line.
  played_ = day_ == today ? prefs::getInt(e, parents::kPlaySeconds) : 0;
  day_ = today;
  unsaved_ = 0;
  // The limit is in minutes and the count in seconds, so 15 minutes are used up at 900.0. The
  // first test keeps a limit of 0 from counting as reached at once.
  up_ = limit_ > 0 && played_ >= limit_ * 60.0;
  if (!up_) hideRest();
}

void PlayTimeLimit::save() {
  unsaved_ = 0;
  prefs::setInt(engine(), parents::kPlayDay, day_);
  // The fraction is dropped, but a count that has reached 900.0 is still stored as at least 900,
  // so a used-up day stays used up after a restart.
  prefs::setInt(engine(), parents::kPlaySeconds, static_cast<int>(played_));
}

void PlayTimeLimit::update() {
  if (limit_ <= 0) return;
  Engine& e = engine();
  const int today = parents::dayOf(parents::clock(e).now());
  // This comes before the resting test below; behind it, a rest screen left up overnight would
  // never be taken down by the new day.
  if (today != day_) {
    // A new day: a new day's play.
    day_ = today;
    played_ = 0;
    up_ = false;
    save();
    hideRest();
    log("play time: a new day");
  }
  if (resting(e)) {
    // The camera may have changed with the scene, so the screen is put back in front of it on
    // every step.
    placeRest();
    return;  // no play is counted while the child rests
  }
  played_ += Engine::kStep;
  unsaved_ += Engine::kStep;
  if (!up_ && played_ >= limit_ * 60.0) {
    up_ = true;
    // Saved at once instead of at the next regular save, so quitting now does not win back the
    // last seconds.
    save();
    log("play time: the day's " + std::to_string(limit_) + " minutes are used");
  } else if (unsaved_ >= kSaveEvery) {
    save();
  }
  // The treatment under way is finished first; the rest screen comes at the next menu.
  if (up_ && !e.findObjectOfType<TreatmentController>()) showRest();
}

// The object's presence is the only record of resting, so other classes can ask without holding
// this component.
bool PlayTimeLimit::resting(Engine& engine) { return engine.find(kRestObject) != nullptr; }

void PlayTimeLimit::showRest() {
  Engine& e = engine();
  // Without this check a second call would build another screen on top of the first.
  if (resting(e)) return;
  GameObject& root = e.createObject(kRestObject);
  // The screen has to stay when a new scene loads, or changing scenes would be a way past it.
  root.markSurvivesSceneLoad();
  // Each part is a child of the root with a position local to it, so placeRest() moves and scales
  // the whole screen through the root alone.
  auto part = [&](const char* name, Vec3 at, float scale) -> GameObject& {
    GameObject& o = e.createObject(name, &root);
    o.setLocalPosition(at);
    o.setLocalScale({scale, scale, 1});
    return o;
  };
  GameObject& wall = part("RestWall", {0, 0, 0.05f}, 1);
  auto& ws = e.addComponent<SpriteRenderer>(wall);
  ws.sprite = "dim_wall";
  ws.scale = {12, 12, 1};
  ws.color = {1, 1, 1, 0.85f};
  ws.sortingOrder = kOrder;
  e.addComponent<BoxCollider>(wall).size = {40, 40, 0.01f};  // nothing behind it can be pressed

  GameObject& panel = part("RestPanel", {0, 0, 0}, 1);
  auto& ps = e.addComponent<SpriteRenderer>(panel);
  ps.sprite = "popup_frame";
  ps.sortingOrder = kOrder + 1;

  GameObject& moon = part("RestMoon", {-1.9f, 0.3f, -0.01f}, 0.8f);
  auto& ms = e.addComponent<SpriteRenderer>(moon);
  ms.sprite = "rest_moon";
  ms.sortingOrder = kOrder + 2;

  auto words = [&](const char* name, Vec3 at, const char* text, float size) {
    auto& t = e.addComponent<TextMesh>(part(name, at, 1));
    t.text = text;
    t.size = size;
    t.box = {3.6f, 0.8f};
    t.color = kInk;
    t.sortingOrder = kOrder + 2;
  };
  words("RestTitle", {1.1f, 0.9f, -0.01f}, "Time for a rest", 0.5f);
  words("RestLine", {1.1f, 0.05f, -0.01f}, "Let's play again tomorrow!", 0.34f);

  // Small and in a corner of the card: for the grown-up, not for the child.
  GameObject& ask = part("RestGrownUp", {2.6f, -1.7f, -0.02f}, 0.5f);
  auto& as = e.addComponent<SpriteRenderer>(ask);
  as.sprite = "btn_parents";
  as.sortingOrder = kOrder + 3;
  e.addComponent<BoxCollider>(ask).size = {1.6f, 1.6f, 0.01f};
  // The button calls back into this component by text, so the name must match the entry in bind().
  e.addComponent<Button>(ask).onClick = {CallAction{gameObject().ref(), "AskGrownUp", {}}};
  // The back key asks a grown-up too, and never reaches the scene behind the screen.
  e.addComponent<BackKeyButton>(ask).priority = 900;

  placeRest();
  log("play time: time for a rest");
}

void PlayTimeLimit::placeRest() {
  GameObject* root = engine().find(kRestObject);
  if (!root) return;
  // These values stand in when there is no main camera: a centre at z = -10 and a half height that
  // gives a scale of exactly 1.
  Vec3 centre{0, 0, -10};
  float halfH = 4.5f;
  if (Camera* cam = Camera::main(engine())) {
    centre = cam->gameObject().position();
    halfH = cam->halfHeight();
  }
  // The parts are laid out for a half height of 4.5, so a camera with 9 doubles the screen and it
  // covers the same share of the view.
  const float k = halfH / 4.5f;
  root->setPosition({centre.x, centre.y, centre.z + kDepth});
  root->setLocalScale({k, k, 1});
}

void PlayTimeLimit::hideRest() {
  if (GameObject* o = engine().find(kRestObject)) engine().destroy(*o);
}

void PlayTimeLimit::AskGrownUp() {
  // The grown-up may answer after this component is gone; the Ref then gives null and nothing
  // happens.
  const Ref<PlayTimeLimit> self(this);
  ParentalGate::askThen(engine(), "more play today", [self] {
    if (PlayTimeLimit* p = self.get()) p->Extend();
  });
}

// The count returns to 0, so a limit of 30 gives another full 30 minutes and not just a few more.
// Saving makes that hold after a restart too.
void PlayTimeLimit::Extend() {
  played_ = 0;
  up_ = false;
  save();
  hideRest();
  log("play time: a grown-up gave a new spell of play");
}

void PlayTimeLimit::bind(Binder<PlayTimeLimit>& b) {
  b.method("refresh", &PlayTimeLimit::refresh);
  b.method("AskGrownUp", &PlayTimeLimit::AskGrownUp);
  b.method("Extend", &PlayTimeLimit::Extend);
}

SW_REGISTER_COMPONENT(PlayTimeLimit);

}  // namespace sw
