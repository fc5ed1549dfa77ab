/*
 * Boots a fresh engine for each test, wires services owned by the fixture into it, and drives it
 * through taps, key presses and steps. Input helpers look objects up, act through the engine's
 * input and then step it, so checks see the result. What happened is read back from the trace,
 * which collects lines from set-up on.
 */
#include "GameFixture.h"

#include "platform/headless/TraceHooks.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ParentalGate.h"
#include "session/GameManager.h"

namespace sw::testing {

namespace fs = std::filesystem;

GameManager& GameFixture::session() { return GameManager::Instance(*engine); }

void GameFixture::SetUp() {
  engine = std::make_unique<Engine>();
  trace.emplace(*engine);
  finger.emplace(*engine);
  const LogFn log = [this](std::string_view line) { engine->log(line); };
  ASSERT_TRUE(config.loadText(kTestSettings, "settings.json", log)) << config.error();
  store.open(dir / "settings.db", log);
  auto recording = std::make_unique<RecordingLinkBackend>();
  // The raw pointer is taken before the move, as the opener then owns the backend; it is valid
  // only while links lives.
  linkBackend_ = recording.get();
  links = std::make_unique<LinkOpener>(std::move(recording), log);

  Services& sv = engine->services();
  sv.store = &store;
  sv.analytics = &analytics;
  sv.remote = &remote;
  sv.links = links.get();
  sv.config = &config;
  sv.keyboard = &keyboard;
  sv.packageId = config.getString("packageId");
  connectServiceTrace(*engine);
  ASSERT_TRUE(engine->scenes().setAssetRoot(fs::path(SW_SOURCE_DIR) / "assets"));
}

// The engine goes first because its services hold plain pointers to the store and the other
// members.
void GameFixture::TearDown() {
  engine.reset();
  store.close();
}

void GameFixture::load(std::string_view scene) {
  ASSERT_TRUE(engine->scenes().loadNow(scene)) << scene;
  step();
}

void GameFixture::step(int n) {
  for (int i = 0; i < n; ++i) engine->step();
}

// With an answer of 12 this taps GateKey1, GateKey2, then GateOk; a wrong answer would enter 13.
void GameFixture::answerGate(bool right) {
  GameObject& root = at(ParentalGate::kObjectName);
  ParentalGate* gate = root.getComponent<ParentalGate>();
  ASSERT_NE(gate, nullptr);
  const int answer = right ? gate->answer() : gate->answer() + 1;
  for (char digit : std::to_string(answer)) tap(std::string("GateKey") + digit);
  tap("GateOk");
}

// A bare name is tried as a name first, then as a path. Throws rather than returning null, so
// callers can use the reference unchecked.
GameObject& GameFixture::at(std::string_view path) {
  GameObject* o = path.find('/') == std::string_view::npos ? engine->find(path) : engine->findByPath(path);
  if (!o) o = engine->findByPath(path);
  if (!o) throw MissingReference("test: no object " + std::string(path));
  return *o;
}

// Three steps in all: finger down, finger up, and one more.
void GameFixture::tap(std::string_view path) {
  finger->tap(at(path));
  step();
}

void GameFixture::pressBack() {
  engine->input().pressBack();
  step();
}

void GameFixture::expectBackKeyTogglesThePopUp(const GameObject& popUp, std::string_view scene) {
  pressBack();
  EXPECT_TRUE(popUp.activeSelf()) << "the first press opens the back pop-up";
  pressBack();
  EXPECT_FALSE(popUp.activeSelf()) << "a second press closes it";
  pressBack();
  EXPECT_TRUE(popUp.activeSelf());
  // Half a second is 30 steps, enough to show a press that acts twice.
  seconds(0.5);
  EXPECT_TRUE(popUp.activeSelf()) << "one press, one change";
  EXPECT_EQ(engine->scenes().currentName(), scene) << "the key never leaves the scene by itself";
}

std::vector<nlohmann::json> GameFixture::linesOf(std::string_view kind) const { return trace->lines(kind); }

std::vector<std::string> GameFixture::events() const {
  std::vector<std::string> out;
  for (const auto& l : linesOf("event")) out.push_back(l["name"].get<std::string>());
  return out;
}

std::vector<std::string> GameFixture::texts(std::string_view kind) const { return trace->texts(kind); }

// Matches the whole text, not a part; an empty text matches any log line.
bool GameFixture::logged(std::string_view text) const { return trace->count("log", text) > 0; }

}  // namespace sw::testing
