/*
 * Gives each test a fresh engine on a real settings file in its own folder, and lets the test
 * drive it frame by frame. SetUp wires the services into the engine and collects its trace, parsed
 * from JSON, in trace_. Tests then act through load, step and tap, and read the outcome back
 * through linesOf and the filters built on it. TearDown drops the engine before the store it
 * points to, and deletes the folder last.
 */
#include "GameFixture.h"

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/headless/TraceHooks.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"

namespace sw::testing {

namespace fs = std::filesystem;

GameManager& GameFixture::session() { return GameManager::Instance(*engine); }

void GameFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = fs::path(::testing::TempDir()) / ("sw-session-" + std::string(info->test_suite_name()) + "-" + info->name());
  // Clears what an interrupted earlier run may have left, so the store starts out empty.
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine = std::make_unique<Engine>();
  const LogFn log = [this](std::string_view line) { engine->log(line); };
  ASSERT_TRUE(config.loadText(kTestSettings, "settings.json", log)) << config.error();
  store.open(dir / "settings.db", log);
  auto recording = std::make_unique<RecordingLinkBackend>();
  // Taken before the move, since ownership then passes to the LinkOpener; the pointer is good only
  // as long as links keeps the backend.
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
  // A trace line that is not valid JSON makes parse throw.
  engine->trace().setSink([this](const std::string& line) { trace_.push_back(nlohmann::json::parse(line)); });
  ASSERT_TRUE(engine->scenes().setAssetRoot(fs::path(SW_SOURCE_DIR) / "assets"));
}

void GameFixture::TearDown() {
  engine.reset();
  store.close();
  // With an error code, a folder that cannot be deleted does not throw out of the teardown.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void GameFixture::load(std::string_view scene) {
  ASSERT_TRUE(engine->scenes().loadNow(scene)) << scene;
  step();
}

void GameFixture::step(int n) {
  for (int i = 0; i < n; ++i) engine->step();
}

GameObject& GameFixture::at(std::string_view path) {
  GameObject* o = path.find('/') == std::string_view::npos ? engine->find(path) : engine->findByPath(path);
  // Second chance for a bare name that find() did not turn up.
  if (!o) o = engine->findByPath(path);
  if (!o) throw MissingReference("test: no object " + std::string(path));
  return *o;
}

void GameFixture::tap(std::string_view path) {
  GameObject& o = at(path);
  auto* box = o.getComponent<BoxCollider>();
  ASSERT_NE(box, nullptr) << path << " has no collider";
  Camera* cam = Camera::main(*engine);
  ASSERT_NE(cam, nullptr);
  const Rect b = box->worldBounds();
  const Vec3 s = cam->worldToScreen(b.center);
  engine->input().pointerDown({s.x, s.y});
  // The press gets a frame of its own before the release, so the two do not fall into the same
  // step.
  step();
  engine->input().pointerUp();
  step(2);
}

std::vector<nlohmann::json> GameFixture::linesOf(std::string_view kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& l : trace_)
    if (l["kind"] == kind) out.push_back(l);
  return out;
}

std::vector<std::string> GameFixture::events() const {
  std::vector<std::string> out;
  for (const auto& l : linesOf("event")) out.push_back(l["name"].get<std::string>());
  return out;
}

std::vector<std::string> GameFixture::texts(std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& l : linesOf(kind)) out.push_back(l["text"].get<std::string>());
  return out;
}

// The text must equal the whole line, numbers included.
bool GameFixture::logged(std::string_view text) const {
  for (const auto& t : texts("log"))
    if (t == text) return true;
  return false;
}

}  // namespace sw::testing
