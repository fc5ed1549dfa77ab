#include "platform/ads/MediationTestSuite.h"

#include <algorithm>

#include "platform/ads/AdNetwork.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"

namespace sw {

namespace {

// Just behind a full-screen ad (0.5 before the camera, orders from 32000), so an ad shown
// while the list is open still comes on top, and in front of the banner strip.
constexpr float kDepth = 0.55f;
constexpr int kOrder = 31500;
// Pictures the panel is made of, with their sizes in world units (100 px a unit).
constexpr const char* kWallSprite = "grid_cell";  // 220 x 220
constexpr float kWallUnits = 2.2f;
constexpr const char* kCardSprite = "popup_frame";  // 700 x 500, content x 40 to 660, y 42 to 446
constexpr float kCardW = 7.0f, kCardH = 5.0f;
constexpr const char* kCloseSprite = "btn_close";  // 100 x 100
// Lines that fit the card at the full letter size; more lines shrink to fit.
constexpr int kRoomyRows = 7;
// A letter's width as a share of its height, a little over the game font's widest average,
// so that a long unit id shrinks to fit the card instead of running over its edge.
constexpr float kLetterWidth = 0.66f;

constexpr Color kPlumWall{0.29f, 0.17f, 0.23f, 0.92f};
constexpr Color kInk{0.29f, 0.17f, 0.23f, 1.0f};
constexpr Color kTeal{0.18f, 0.64f, 0.61f, 1.0f};

constexpr std::string_view kNoUnits = "No ad units yet";

template <class T>
T& addTo(Engine& engine, GameObject& o) {
  return engine.addComponent<T>(o);
}

TextMesh& addText(Engine& engine, GameObject& parent, std::string name, Color colour, int order) {
  GameObject& o = engine.createObject(std::move(name), &parent);
  auto& t = addTo<TextMesh>(engine, o);
  t.color = colour;
  t.sortingOrder = order;
  return t;
}

}  // namespace

MediationTestSuite* MediationTestSuite::Show(Engine& engine, std::string_view appId) {
  if (appId.empty()) {
    engine.log("mediation test suite: no ad network application id is set; nothing to open");
    return nullptr;
  }
  AdNetwork* network = engine.services().ads;
  if (!network) {
    engine.log("mediation test suite: this game runs without an ad network; nothing to open");
    return nullptr;
  }
  network->trace("mediationTestSuite.show", nullptr, {{"appId", std::string(appId)}});
  MediationTestSuite* suite = nullptr;
  if (GameObject* open = engine.find(kObjectName)) suite = open->getComponent<MediationTestSuite>();
  if (!suite) {
    GameObject& root = engine.createObject(std::string(kObjectName));
    suite = &addTo<MediationTestSuite>(engine, root);
    suite->appId_ = std::string(appId);
    suite->build();
  }
  suite->appId_ = std::string(appId);
  suite->refresh();
  return suite;
}

void MediationTestSuite::CloseSuite() {
  if (AdNetwork* network = engine().services().ads) network->trace("mediationTestSuite.close", nullptr);
  engine().destroy(gameObject());
}

std::string MediationTestSuite::describe(const AdUnitStatus& u) {
  std::string state;
  if (u.destroyed) state = "destroyed";
  else if (u.onScreen) state = "on screen";
  else if (u.loading) state = "loading";
  else if (u.loaded) state = "ready";
  else if (!u.lastError.empty()) state = "failed: " + u.lastError;
  else state = "not loaded";
  std::string line = std::string(adKindName(u.kind)) + "  " + (u.unit.empty() ? "(no unit id)" : u.unit) + "  " + state;
  // How the latest request was marked, so a tester sees that the children's rules reach it.
  std::string marks;
  if (u.childDirected) marks += "child-directed";
  if (!u.maxAdContentRating.empty()) marks += (marks.empty() ? "" : ", ") + std::string("rated ") + u.maxAdContentRating;
  if (u.nonPersonalized) marks += (marks.empty() ? "" : ", ") + std::string("not personalised");
  if (!marks.empty()) line += "  [" + marks + "]";
  return line;
}

std::vector<std::string> MediationTestSuite::rows() const {
  std::vector<std::string> out;
  if (AdNetwork* network = engine().services().ads)
    for (const AdUnitStatus& u : network->units()) out.push_back(describe(u));
  if (out.empty()) out.emplace_back(kNoUnits);
  return out;
}

void MediationTestSuite::build() {
  Engine& e = engine();
  GameObject& root = gameObject();

  // The wall catches every touch on the screen, so the scene behind cannot be played blind;
  // it reaches well past the screen so its rounded corners never show.
  GameObject& wall = e.createObject("SuiteWall", &root);
  auto& ws = addTo<SpriteRenderer>(e, wall);
  ws.sprite = kWallSprite;
  ws.color = kPlumWall;
  ws.sortingOrder = kOrder;
  addTo<BoxCollider>(e, wall).size = {kWallUnits, kWallUnits, 0.01f};

  GameObject& card = e.createObject("SuiteCard", &root);
  auto& cs = addTo<SpriteRenderer>(e, card);
  cs.sprite = kCardSprite;
  cs.sortingOrder = kOrder + 1;

  addText(e, root, "SuiteTitle", kTeal, kOrder + 2).text = "Mediation test suite";
  addText(e, root, "SuiteAppId", kInk, kOrder + 2);
  e.createObject("SuiteRows", &root);

  GameObject& close = e.createObject("SuiteClose", &root);
  auto& xs = addTo<SpriteRenderer>(e, close);
  xs.sprite = kCloseSprite;
  xs.sortingOrder = kOrder + 3;
  addTo<BoxCollider>(e, close).size = {1, 1, 0.01f};
  addTo<Button>(e, close).onClick = {CallAction{root.ref(), "CloseSuite", {}}};
}

void MediationTestSuite::update() { refresh(); }

// Follows the camera and the screen's shape as the network's own ad placeholder does, and
// rewrites the list from the network.
void MediationTestSuite::refresh() {
  Engine& e = engine();
  GameObject& root = gameObject();
  const Services& s = e.services();
  const float aspect =
      s.screenHeight > 0 ? static_cast<float>(s.screenWidth) / static_cast<float>(s.screenHeight) : 16.0f / 9.0f;
  Vec3 centre{0, 0, -10};
  float h = 10;
  if (Camera* cam = Camera::main(e)) {
    centre = cam->gameObject().position();
    h = 2 * cam->halfHeight();
  }
  const float w = h * aspect;
  root.setPosition({centre.x, centre.y, centre.z + kDepth});

  const float scale = std::min(0.9f * w / kCardW, 0.86f * h / kCardH);
  const float cardW = kCardW * scale, cardH = kCardH * scale;
  if (GameObject* wall = root.findChild("SuiteWall")) wall->setLocalScale({1.6f * w / kWallUnits, 1.6f * h / kWallUnits, 1});
  if (GameObject* card = root.findChild("SuiteCard")) card->setLocalScale({scale, scale, 1});
  if (GameObject* title = root.findChild("SuiteTitle")) {
    title->setLocalPosition({0, 0.36f * cardH, -0.01f});
    if (auto* t = title->getComponent<TextMesh>()) t->size = 0.075f * cardH;
  }
  if (GameObject* id = root.findChild("SuiteAppId")) {
    id->setLocalPosition({0, 0.25f * cardH, -0.01f});
    if (auto* t = id->getComponent<TextMesh>()) {
      t->size = 0.045f * cardH;
      t->text = "App id: " + appId_;
    }
  }
  if (GameObject* close = root.findChild("SuiteClose")) {
    const float side = 0.16f * cardH;
    close->setLocalPosition({cardW / 2 - 0.55f * side, cardH / 2 - 0.55f * side, -0.1f});
    if (auto* b = close->getComponent<Button>(); !b || !b->isPressed()) close->setLocalScale({side, side, 1});
  }

  GameObject* list = root.findChild("SuiteRows");
  if (!list) return;
  const std::vector<std::string> lines = rows();
  while (list->childCount() > static_cast<int>(lines.size())) {
    e.destroy(list->child(list->childCount() - 1));  // leaves its parent at once
  }
  while (list->childCount() < static_cast<int>(lines.size()))
    addText(e, *list, "SuiteRow" + std::to_string(list->childCount()), kInk, kOrder + 2);
  const int count = static_cast<int>(lines.size());
  const float gap = 0.085f * cardH * std::min(1.0f, static_cast<float>(kRoomyRows) / static_cast<float>(count));
  const float top = 0.13f * cardH;
  for (int i = 0; i < count; ++i) {
    GameObject& row = list->child(i);
    row.setLocalPosition({0, top - gap * static_cast<float>(i), -0.01f});
    if (auto* t = row.getComponent<TextMesh>()) {
      const std::string& line = lines[static_cast<size_t>(i)];
      t->text = line;
      const float fitWidth = 0.84f * cardW / (kLetterWidth * static_cast<float>(std::max<size_t>(1, line.size())));
      t->size = std::min(0.6f * gap, fitWidth);
    }
  }
}

void MediationTestSuite::bind(Binder<MediationTestSuite>& b) { b.method("CloseSuite", &MediationTestSuite::CloseSuite); }

SW_REGISTER_COMPONENT(MediationTestSuite);

}  // namespace sw
