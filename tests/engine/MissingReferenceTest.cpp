// Touching a missing object at any engine entry point: the engine logs one `error` trace line
// naming scene, object, component and method, ends just that step, and the game goes on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace sw {
namespace {

// Throws from the entry point named in `throwIn`, after counting that the step began.
class MrFaulty : public Component {
 public:
  std::string throwIn;
  ObjectRef gone;  // set to a destroyed object by the test
  int begun = 0;   // entry points of the chosen kind that began
  int finished = 0;
  int updates = 0;

  void start() override { maybe("Start"); }
  void update() override {
    ++updates;
    maybe("Update");
  }
  void onPointerDown() override { maybe("OnMouseDown"); }
  void Poke() { maybe("Poke"); }
  Routine Walk() {
    co_await NextFrame{};
    maybe("Walk");
    co_await NextFrame{};
    ++finished;
  }
  static void bind(Binder<MrFaulty>& b) {
    b.method("Poke", &MrFaulty::Poke);
    b.routine("Walk", &MrFaulty::Walk);
  }

 private:
  void maybe(const char* entry) {
    if (throwIn != entry) return;
    ++begun;
    (void)gone->name();  // a destroyed object: throws MissingReference
    ++finished;
  }
};
SW_REGISTER_COMPONENT(MrFaulty);

class MrBystander : public Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
  static void bind(Binder<MrBystander>&) {}
};
SW_REGISTER_COMPONENT(MrBystander);

struct EntryCase {
  const char* entry;  // the method name the error line must carry
  int stepsToTrigger;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.entry; }

class MissingReferenceAtEntry : public ::testing::TestWithParam<EntryCase> {
 protected:
  void SetUp() override {
    engine.trace().setSink([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    ASSERT_TRUE(engine.scenes().setAssetRoot(std::string(SW_SOURCE_DIR) + "/tests/engine/fixtures/assets"));
    ASSERT_TRUE(engine.scenes().loadNow("Garden"));
  }
  std::vector<nlohmann::json> errors() const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l["kind"] == "error") out.push_back(l);
    return out;
  }
  Engine engine;
  std::vector<nlohmann::json> lines;
};

TEST_P(MissingReferenceAtEntry, IsLoggedWithWhereAndEndsJustThatStep) {
  const EntryCase& c = GetParam();
  GameObject& victim = engine.createObject("Victim");
  const ObjectRef gone = victim.ref();
  engine.destroy(victim);

  GameObject& o = engine.createObject("Faulty");  // at the camera's centre
  engine.addComponent<BoxCollider>(o);
  auto& faulty = engine.addComponent<MrFaulty>(o);
  faulty.throwIn = c.entry;
  faulty.gone = gone;
  auto& bystander = engine.addComponent<MrBystander>(engine.createObject("Bystander"));

  const std::string entry = c.entry;
  if (entry == "Poke") engine.sendMessage(o, "Poke");
  if (entry == "Delayed") {
    faulty.throwIn = "Poke";
    faulty.invoke("Poke", 0.1f);
  }
  if (entry == "TweenCallback") {
    faulty.throwIn = "Poke";
    TweenRequest r;
    r.kind = TweenKind::MoveBy;
    r.value = {1, 0, 0};
    r.duration = 0.1f;
    r.callbackTarget = o.ref();
    r.callback = "Poke";
    engine.tweens().start(o, r);
  }
  if (entry == "Walk") faulty.startCoroutine("Walk");
  if (entry == "OnMouseDown") engine.input().pointerDown({800, 450});  // screen centre

  for (int i = 0; i < c.stepsToTrigger; ++i) engine.step();
  const int updatesThen = faulty.updates;
  const int bystanderThen = bystander.updates;

  EXPECT_EQ(faulty.begun, 1);
  EXPECT_EQ(faulty.finished, 0) << "the rest of the step did not run";
  const auto errs = errors();
  ASSERT_EQ(errs.size(), 1u);
  const std::string text = errs[0]["text"];
  const std::string method = (entry == "Delayed" || entry == "TweenCallback") ? "Poke" : entry;
  for (const std::string& part : {std::string("Garden"), std::string("Faulty"), std::string("MrFaulty"), method})
    EXPECT_NE(text.find(part), std::string::npos) << "missing \"" << part << "\" in: " << text;
  EXPECT_TRUE(errs[0].contains("t") && errs[0].contains("frame"));

  // The game goes on: the next steps update everyone, the faulty component included.
  engine.step();
  engine.step();
  EXPECT_EQ(faulty.updates, updatesThen + 2);
  EXPECT_EQ(bystander.updates, bystanderThen + 2);
  if (entry == "Walk") {
    EXPECT_EQ(engine.runningRoutineCount(), 0) << "a routine that threw has ended";
  }
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, MissingReferenceAtEntry,
                         ::testing::Values(EntryCase{"Start", 1}, EntryCase{"Update", 1}, EntryCase{"Poke", 0},
                                           EntryCase{"Delayed", 10}, EntryCase{"TweenCallback", 10},
                                           EntryCase{"Walk", 1}, EntryCase{"OnMouseDown", 1}),
                         [](const auto& info) { return std::string(info.param.entry); });

// A throwing component does not stop the named call from reaching the components after it.
TEST(EngineMissingReference, NamedCallStillReachesTheOtherComponents) {
  Engine engine;
  std::vector<std::string> lines;
  engine.trace().setSink([&](const std::string& l) { lines.push_back(l); });
  GameObject& o = engine.createObject("Desk");
  auto& first = engine.addComponent<MrFaulty>(o);
  first.throwIn = "Poke";
  auto& second = engine.addComponent<MrFaulty>(o);
  second.throwIn = "none";
  auto& third = engine.addComponent<MrFaulty>(o);
  third.throwIn = "Poke";
  third.gone = o.ref();  // alive: this one completes
  EXPECT_TRUE(engine.sendMessage(o, "Poke"));
  EXPECT_EQ(first.finished, 0);
  EXPECT_EQ(third.finished, 1);
  EXPECT_EQ(lines.size(), 1u);
}

TEST(EngineMissingReference, ChildIndexPastTheEndAndUnsetRefsThrowTheSameError) {
  Engine engine;
  GameObject& o = engine.createObject("Tray");
  engine.createObject("Cup", &o);
  EXPECT_NO_THROW((void)o.child(0));
  EXPECT_THROW((void)o.child(1), MissingReference);
  EXPECT_THROW((void)o.child(-1), MissingReference);
  ObjectRef unset;
  EXPECT_FALSE(unset);
  EXPECT_THROW((void)*unset, MissingReference);
  Ref<BoxCollider> noBox;
  EXPECT_THROW((void)noBox->size, MissingReference);
}

}  // namespace
}  // namespace sw
