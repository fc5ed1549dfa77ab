/*
 * Builds a modal number pad that asks a multiplication in words and holds back a link or a
 * callback until the product is typed. openGuardedLink filters the link and then calls ask, while
 * askThen guards an arbitrary action; both hand back a gate that is already open, so one question
 * is pending at a time. The pad's buttons call Digit, Erase, Confirm and Cancel by name on the
 * gate object, so control comes back through the names registered in bind. Those methods share the
 * typed digits, the two factors and the three text references, which build must fill before
 * anything is shown.
 */
#include "platform/ui/ParentalGate.h"

#include <algorithm>
#include <array>

#include "platform/components/BackKeyButton.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/LinkNotice.h"

namespace sw {

namespace {

constexpr float kDepth = 0.8f;     // before the camera: in front of the scene, behind an ad (0.5)
constexpr int kSceneOrder = 30000;  // above the scene and the canvas, below the ad placeholders
constexpr float kOverAdsDepth = 0.4f;  // asked by a tap on an ad: in front of it
constexpr int kOverAdsOrder = 32500;
constexpr int kBackKeyPriority = 1000;  // the back key closes the gate before anything behind it
// Panel size in the root's local units, before build scales the root to the camera.
constexpr float kPanelW = 7.0f, kPanelH = 5.0f;  // popup_frame
constexpr Color kInk{0.29f, 0.17f, 0.23f, 1.0f};

// Indexed by the factor itself. Draws give only 3 to 9, but the lower entries keep word and index
// aligned.
constexpr std::array<const char*, 10> kWords{"zero", "one", "two", "three", "four",
                                             "five", "six", "seven", "eight", "nine"};

GameObject& part(Engine& e, const char* name, GameObject& parent, Vec3 at, float scale = 1) {
  GameObject& o = e.createObject(name, &parent);
  o.setLocalPosition(at);
  o.setLocalScale({scale, scale, 1});
  return o;
}

SpriteRenderer& picture(Engine& e, GameObject& o, const char* sprite, int order) {
  auto& s = e.addComponent<SpriteRenderer>(o);
  s.sprite = sprite;
  s.sortingOrder = order;
  return s;
}

TextMesh& words(Engine& e, GameObject& o, std::string text, float size, Vec2 box, int order) {
  auto& t = e.addComponent<TextMesh>(o);
  t.text = std::move(text);
  t.size = size;
  t.box = box;
  t.color = kInk;
  t.sortingOrder = order;
  return t;
}

void button(Engine& e, GameObject& o, Vec2 size, GameObject& gate, const char* method) {
  auto& box = e.addComponent<BoxCollider>(o);
  box.size = {size.x, size.y, 0.01f};
  auto& b = e.addComponent<Button>(o);
  b.onClick = {CallAction{gate.ref(), method, {}}};
}

}  // namespace

void openGuardedLink(Engine& engine, const std::string& url) {
  const Services& s = engine.services();
  if (!s.links) {
    engine.log("no link opener; \"" + url + "\" not opened");
    return;
  }
  // Checked before the gate, so nobody has to solve a question for a link that would then be
  // refused.
  if (!LinkOpener::isAllowed(url)) {
    if (!url.empty()) s.links->open(url);  // logs why it is refused; callers name an unset one
    LinkNotice::show(engine, "Coming soon!");
    return;
  }
  if (!s.parentalGate) {
    s.links->open(url);
    return;
  }
  ParentalGate::ask(engine, url);
}

ParentalGate* ParentalGate::open(Engine& engine) {
  GameObject* o = engine.find(kObjectName);
  return o ? o->getComponent<ParentalGate>() : nullptr;
}

// The order matters: build creates the texts that show writes to, and newQuestion sets the factors
// that show puts into words.
ParentalGate& ParentalGate::make(Engine& engine, bool overAds) {
  GameObject& root = engine.createObject(kObjectName);
  auto& gate = engine.addComponent<ParentalGate>(root);
  // Questions differ from run to run of a script only by when the gate was asked.
  gate.draws_ = static_cast<uint32_t>(engine.frame());
  gate.build(overAds);
  gate.newQuestion();
  gate.show("Ask a grown-up");
  return gate;
}

// While a gate is open the new `url` is dropped and the caller gets the gate with its earlier link
// or action.
ParentalGate& ParentalGate::ask(Engine& engine, const std::string& url) {
  if (ParentalGate* gate = open(engine)) return *gate;
  ParentalGate& gate = make(engine, false);
  gate.url_ = url;
  engine.log("parental gate: asked before opening " + url);
  return gate;
}

// `onPass` must hold a function: Confirm takes an empty one as a link gate and would pass `what`
// to the link opener as a URL.
ParentalGate& ParentalGate::askThen(Engine& engine, const std::string& what, std::function<void()> onPass,
                                    bool overAds) {
  if (ParentalGate* gate = open(engine)) return *gate;
  ParentalGate& gate = make(engine, overAds);
  gate.url_ = what;
  gate.onPass_ = std::move(onPass);
  if (overAds) gate.gameObject().markSurvivesSceneLoad();  // it goes with the ad, not the scene
  engine.log("parental gate: asked before " + what);
  return gate;
}

void ParentalGate::build(bool overAds) {
  Engine& e = engine();
  GameObject& root = gameObject();
  // Fit the panel into whatever the camera shows, with a margin, in either orientation.
  Vec3 centre{0, 0, -10};
  float halfH = 4.5f;
  if (Camera* cam = Camera::main(e)) {
    centre = cam->gameObject().position();
    halfH = cam->halfHeight();
  }
  const Services& s = e.services();
  const float aspect = s.screenHeight > 0 ? static_cast<float>(s.screenWidth) / static_cast<float>(s.screenHeight) : 16.0f / 9.0f;
  // The smaller of the height and width fits wins, so the panel never exceeds 90% of the view's
  // height or 94% of its width. With a half height of 4.5, a 16:9 screen gives min(1.62, 2.15) =
  // 1.62, and a 9:16 one min(1.62, 0.68) = 0.68.
  const float k = std::min(2 * halfH * 0.9f / kPanelH, 2 * halfH * aspect * 0.94f / kPanelW);
  root.setPosition({centre.x, centre.y, centre.z + (overAds ? kOverAdsDepth : kDepth)});
  // z stays unscaled, so the small depth offsets of the parts below keep their values whatever the
  // panel's scale. A smaller z is nearer the camera: wall, panel, then keys.
  root.setLocalScale({k, k, 1});
  const int kOrder = overAds ? kOverAdsOrder : kSceneOrder;

  // The wall takes every tap around the panel, so nothing behind the gate can be pressed.
  GameObject& wall = part(e, "GateWall", root, {0, 0, 0.05f});
  auto& ws = picture(e, wall, "dim_wall", kOrder);
  ws.scale = {12, 12, 1};
  ws.color = {1, 1, 1, 0.7f};
  e.addComponent<BoxCollider>(wall).size = {40, 40, 0.01f};

  GameObject& panel = part(e, "GatePanel", root, {0, 0, 0});
  picture(e, panel, "popup_frame", kOrder + 1);
  e.addComponent<BoxCollider>(panel).size = {kPanelW, kPanelH, 0.01f};

  title_ = Ref<TextMesh>(&words(e, part(e, "GateTitle", root, {0, 1.68f, -0.01f}), "", 0.42f, {5.4f, 0.6f}, kOrder + 2));
  question_ = Ref<TextMesh>(&words(e, part(e, "GateQuestion", root, {0, 1.08f, -0.01f}), "", 0.36f, {6.0f, 0.6f}, kOrder + 2));

  GameObject& field = part(e, "GateAnswer", root, {0, 0.42f, -0.01f}, 0.5f);
  picture(e, field, "name_field", kOrder + 2);
  answer_ = Ref<TextMesh>(&words(e, part(e, "GateTyped", field, {0, 0.05f, -0.01f}), "", 0.8f, {4.4f, 0.9f}, kOrder + 3));

  // Two rows of six finger-sized keys: 1 to 6, then 7, 8, 9, 0, erase and OK.
  const std::array<const char*, 10> keyNames{"GateKey0", "GateKey1", "GateKey2", "GateKey3", "GateKey4",
                                             "GateKey5", "GateKey6", "GateKey7", "GateKey8", "GateKey9"};
  const std::array<int, 10> order{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  constexpr float kStep = 0.98f, kKey = 0.4f;  // grid_cell is 2.2 units
  for (int i = 0; i < 10; ++i) {
    const int digit = order[static_cast<size_t>(i)];
    // Columns are centred on the panel: 0 to 5 map to x from -2.45 to 2.45. The digit 0 is the
    // tenth key (i = 9), so it lands in column 3 at 0.49, and erase and OK take columns 4 and 5 of
    // that row.
    const float x = (static_cast<float>(i % 6) - 2.5f) * kStep;
    const float y = i < 6 ? -0.42f : -1.38f;
    // The object's name carries the digit, and Digit reads it back from there.
    GameObject& key = part(e, keyNames[static_cast<size_t>(digit)], root, {x, y, -0.02f}, kKey);
    picture(e, key, "grid_cell", kOrder + 2);
    button(e, key, {2.2f, 2.2f}, root, "Digit");
    words(e, part(e, "Label", key, {0, 0.05f, -0.01f}), std::to_string(digit), 1.1f, {}, kOrder + 3);
  }
  GameObject& erase = part(e, "GateErase", root, {1.5f * kStep, -1.38f, -0.02f}, kKey);
  picture(e, erase, "grid_cell", kOrder + 2);
  button(e, erase, {2.2f, 2.2f}, root, "Erase");
  words(e, part(e, "Label", erase, {0, 0.05f, -0.01f}), "\xE2\x86\x90", 1.1f, {}, kOrder + 3);  // ←
  GameObject& ok = part(e, "GateOk", root, {2.5f * kStep, -1.38f, -0.02f}, 0.52f);
  picture(e, ok, "btn_yes", kOrder + 2);
  button(e, ok, {1.6f, 1.6f}, root, "Confirm");
  GameObject& close = part(e, "GateClose", root, {3.2f, 2.2f, -0.02f}, 0.9f);
  picture(e, close, "btn_close", kOrder + 3);
  button(e, close, {1.0f, 1.0f}, root, "Cancel");
  e.addComponent<BackKeyButton>(close).priority = kBackKeyPriority;
}

// Also clears the typed digits, so a wrong answer starts over. `draws_` carries on from its last
// value, which gives a retry fresh draws.
void ParentalGate::newQuestion() {
  // A small mixing step is plenty: the question only has to be unknown to a small child.
  const auto next = [this] {
    draws_ = draws_ * 1664525u + 1013904223u;
    // The upper 16 bits are used because the low bits of such a generator repeat quickly. From a
    // `draws_` of 0 the first step gives 1013904223, whose upper half 15470 divides by 7, so the
    // factor is 3. Products run from 9 to 81 and fit the pad's digit limit.
    return static_cast<int>((draws_ >> 16) % 7u) + 3;  // 3 to 9
  };
  first_ = next();
  second_ = next();
  typed_.clear();
}

std::string ParentalGate::question() const {
  return std::string("What is ") + kWords[static_cast<size_t>(first_)] + " times " + kWords[static_cast<size_t>(second_)] + "?";
}

void ParentalGate::show(const char* title) {
  title_->text = title;
  question_->text = question();
  answer_->text = typed_.empty() ? "?" : typed_;
}

// `key` must refer to a live object. A name that does not end in a digit is ignored.
void ParentalGate::Digit(ObjectRef key) {
  const std::string& name = key->name();
  if (name.empty() || name.back() < '0' || name.back() > '9') return;
  // The limit also keeps the number small enough for std::stoi in Confirm: at most 999.
  if (static_cast<int>(typed_.size()) >= kMaxDigits) return;
  typed_ += name.back();
  answer_->text = typed_;
}

void ParentalGate::Erase() {
  if (!typed_.empty()) typed_.pop_back();
  answer_->text = typed_.empty() ? "?" : typed_;
}

void ParentalGate::Confirm() {
  if (typed_.empty()) return;
  // std::stoi cannot throw here, as typed_ is not empty and Digit appends nothing but digits.
  // Leading zeros are accepted: "021" counts as 21.
  if (std::stoi(typed_) != answer()) {
    log("parental gate: wrong answer");
    newQuestion();
    show("Not quite. Try this one:");
    return;
  }
  log("parental gate: right answer");
  // The link and the action are taken out of the gate first, because they are its members and must
  // outlast its destruction.
  const std::string url = url_;
  std::function<void()> onPass = std::move(onPass_);
  engine().destroy(gameObject());
  if (onPass) onPass();
  else if (LinkOpener* links = engine().services().links) links->open(url);
}

// Destroys the gate without running `onPass_` or opening the link; whether an action is set only
// picks the wording of the log line.
void ParentalGate::Cancel() {
  log(onPass_ ? "parental gate: closed, nothing done for " + url_ : "parental gate: closed, " + url_ + " not opened");
  engine().destroy(gameObject());
}

// These strings must match the method names build gives to its buttons, as the calls are made by
// name.
void ParentalGate::bind(Binder<ParentalGate>& b) {
  b.method("Digit", &ParentalGate::Digit);
  b.method("Erase", &ParentalGate::Erase);
  b.method("Confirm", &ParentalGate::Confirm);
  b.method("Cancel", &ParentalGate::Cancel);
}

SW_REGISTER_COMPONENT(ParentalGate);

}  // namespace sw
