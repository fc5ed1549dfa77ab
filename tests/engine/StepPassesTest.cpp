// The update and GUI passes visit only the classes that have those steps, and still visit
// every component that has one (its own or a base class's), in creation order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/EngineWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace sw {
namespace {

// Log shared by the components below, with entries such as "I.Update". One vector for both passes
// shows which steps ran and also how they were interleaved. It is global, so it has to be emptied
// before each test and between the two steps of one test.
std::vector<std::string> gSteps;

class SpBoth : public Component {
 public:
  void update() override { gSteps.push_back(gameObject().name() + ".Update"); }
  void onGUI() override { gSteps.push_back(gameObject().name() + ".OnGUI"); }
  static void bind(Binder<SpBoth>&) {}
};
SW_REGISTER_COMPONENT(SpBoth);

// Both steps come from its base only.
class SpInherits : public SpBoth {
 public:
  static void bind(Binder<SpInherits>&) {}
};
SW_REGISTER_COMPONENT(SpInherits);

class SpGuiOnly : public Component {
 public:
  void onGUI() override { gSteps.push_back(gameObject().name() + ".OnGUI"); }
  static void bind(Binder<SpGuiOnly>&) {}
};
SW_REGISTER_COMPONENT(SpGuiOnly);

class SpUpdateOnly : public Component {
 public:
  void start() override { gSteps.push_back(gameObject().name() + ".Start"); }
  void update() override { gSteps.push_back(gameObject().name() + ".Update"); }
  static void bind(Binder<SpUpdateOnly>&) {}
};
SW_REGISTER_COMPONENT(SpUpdateOnly);

// An overload beside the step: counted as having one, and the step still runs.
class SpOverloaded : public Component {
 public:
  void update() override { gSteps.push_back(gameObject().name() + ".Update"); }
  void update(int) {}
  static void bind(Binder<SpOverloaded>&) {}
};
SW_REGISTER_COMPONENT(SpOverloaded);

class SpQuiet : public Component {
 public:
  static void bind(Binder<SpQuiet>&) {}
};
SW_REGISTER_COMPONENT(SpQuiet);

class StepPassesTest : public testing::EngineWorld {
 protected:
  void SetUp() override { gSteps.clear(); }
};

TEST_F(StepPassesTest, EveryComponentWithAStepRunsItInCreationOrder) {
  struct Expect {
    const char* cls;
    bool updates, drawsGUI;
  };
  const Expect classes[] = {{"SpBoth", true, true},        {"SpInherits", true, true},
                            {"SpGuiOnly", false, true},    {"SpUpdateOnly", true, false},
                            {"SpOverloaded", true, false}, {"SpQuiet", false, false}};
  for (const Expect& e : classes) {
    // A class missing from the registry ends the test here, because info is dereferenced right
    // after.
    const ClassInfo* info = Registry::instance().find(e.cls);
    ASSERT_NE(info, nullptr) << e.cls;
    EXPECT_EQ(info->updates, e.updates) << e.cls;
    EXPECT_EQ(info->drawsGUI, e.drawsGUI) << e.cls;
  }

  // The objects are created in another order than their classes are registered: SpBoth is
  // registered first, but B comes last. Running the steps class by class would therefore give a
  // different log.
  add<SpGuiOnly>(object("G"));
  add<SpQuiet>(object("Q"));
  add<SpInherits>(object("I"));
  add<SpUpdateOnly>(object("U"));
  add<SpOverloaded>(object("O"));
  add<SpBoth>(object("B"));
  engine.step();
  // The start call precedes every update, and the whole update pass ends before the first GUI
  // call. Q has neither step and leaves no entry.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"U.Start", "I.Update", "U.Update", "O.Update", "B.Update", "G.OnGUI",
                                              "I.OnGUI", "B.OnGUI"}));
  gSteps.clear();
  engine.destroy(*engine.find("I"));
  add<SpInherits>(object("I2"));
  // Disabling U drops its update, and its start is not repeated.
  engine.find("U")->getComponent<SpUpdateOnly>()->setEnabled(false);
  engine.step();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"O.Update", "B.Update", "I2.Update", "G.OnGUI", "B.OnGUI", "I2.OnGUI"}));
}

}  // namespace
}  // namespace sw
