// The grown-up check in front of the menu's links, driven by taps as a parent would: a wrong
// answer opens nothing and asks anew, the right one opens the link, closing drops it; with
// the check switched off the link opens at once; a button whose link is not set says so.
#include "platform/ui/ParentalGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/LinkNotice.h"

namespace sw::testing {
namespace {

// The rateUs link after {package} has been filled in from packageId.
constexpr const char* kRate = "https://store.example.org/details?id=org.sunnyward.game";

class ParentalGateTest : public GameFixture {
 protected:
  // Looks the gate up afresh on each call and gives null when none is open. A pointer kept over a
  // tap could outlive its gate, since the right answer or the close button removes it.
  ParentalGate* gate() {
    GameObject* o = engine->find(ParentalGate::kObjectName);
    return o ? o->getComponent<ParentalGate>() : nullptr;
  }
  std::string shown(const char* name) { return at(name).getComponent<TextMesh>()->text; }
};

TEST_F(ParentalGateTest, AWrongAnswerOpensNothingAndTheRightOneOpensTheLink) {
  load("MainMenu");
  clearTrace();
  tap("RateButton");
  ASSERT_NE(gate(), nullptr);
  EXPECT_EQ(gate()->url(), kRate);
  EXPECT_TRUE(openedLinks().empty());
  const std::string first = shown("GateQuestion");
  EXPECT_EQ(first, gate()->question());
  EXPECT_TRUE(first.starts_with("What is ") && first.find(" times ") != std::string::npos) << first;
  EXPECT_EQ(first.find_first_of("0123456789"), std::string::npos) << "the numbers are written in words";

  answerGate(false);
  ASSERT_NE(gate(), nullptr) << "a wrong answer keeps the gate";
  EXPECT_TRUE(openedLinks().empty());
  EXPECT_EQ(shown("GateTitle"), "Not quite. Try this one:");
  EXPECT_EQ(gate()->typed(), "") << "the pad starts empty for the new question";

  answerGate(true);
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(openedLinks(), std::vector<std::string>{kRate});
  // One event for one tap on the button: neither the wrong answer nor the right one logs it again.
  EXPECT_EQ(events(), std::vector<std::string>{"RateUs_Clicked"});
}

TEST_F(ParentalGateTest, ThePadTypesErasesAndCapsItsDigits) {
  load("MainMenu");
  tap("RateButton");
  ASSERT_NE(gate(), nullptr);
  // Four digits go in and three stay: 4, 2 and 7 fill the pad and the 9 is dropped. Two erases
  // leave "4", and the third leaves nothing, which the screen shows as "?".
  for (const char* key : {"GateKey4", "GateKey2", "GateKey7", "GateKey9"}) tap(key);
  EXPECT_EQ(gate()->typed(), "427");
  EXPECT_EQ(shown("GateTyped"), "427");
  tap("GateErase");
  tap("GateErase");
  EXPECT_EQ(gate()->typed(), "4");
  tap("GateErase");
  EXPECT_EQ(shown("GateTyped"), "?");
  tap("GateOk");  // nothing typed: not an answer
  // A wrong answer would have changed the title to the second-try text; the first title still
  // standing shows that an empty pad is not judged.
  EXPECT_EQ(shown("GateTitle"), "Ask a grown-up");
  EXPECT_TRUE(openedLinks().empty());
}

TEST_F(ParentalGateTest, ClosingDropsTheLinkAndTheGateTakesEveryTapBehindIt) {
  load("MainMenu");
  tap("RateButton");
  ASSERT_NE(gate(), nullptr);
  // The tap goes to the place of the play button, where the gate lies on top; the scene would
  // change if it got through.
  tap("PlayButton");
  EXPECT_EQ(engine->scenes().currentName(), "MainMenu") << "the menu behind the gate takes no tap";
  tap("GateClose");
  EXPECT_EQ(gate(), nullptr);
  step();
  EXPECT_TRUE(openedLinks().empty());
  tap("MoreGamesButton");
  ASSERT_NE(gate(), nullptr) << "the next link asks again";
  EXPECT_EQ(gate()->url(), "https://store.example.org/search?q=pub:Zirka") << "the gate is a new one";
}

TEST_F(ParentalGateTest, EveryKeyIsOnScreenAndFingerSizedInBothOrientations) {
  struct Case {
    const char* name;
    int w, h;
  };
  for (const Case c : {Case{"landscape", 1600, 900}, Case{"portrait", 900, 1600}}) {
    SCOPED_TRACE(c.name);
    engine->services().screenWidth = c.w;
    engine->services().screenHeight = c.h;
    load("MainMenu");
    // The menu's own layout is landscape; the gate must fit whatever the screen is.
    engine->sendMessage(at("MainMenuScript"), "RateUs");
    ASSERT_NE(gate(), nullptr);
    // The view is 9 units high, so the half width follows the screen's shape: 4.5 * 1600 / 900 = 8
    // in landscape, but only 4.5 * 900 / 1600 = 2.53 in portrait, the tighter case for the keys.
    const float halfH = 4.5f, halfW = halfH * static_cast<float>(c.w) / static_cast<float>(c.h);
    std::vector<std::string> keys{"GateErase", "GateOk", "GateClose"};
    for (char d = '0'; d <= '9'; ++d) keys.push_back(std::string("GateKey") + d);
    for (const auto& k : keys) {
      const Rect r = at(k).getComponent<BoxCollider>()->worldBounds();
      EXPECT_GE(r.min().x, -halfW) << k;
      EXPECT_LE(r.max().x, halfW) << k;
      EXPECT_GE(r.min().y, -halfH) << k;
      EXPECT_LE(r.max().y, halfH) << k;
      // 80 pixels on the screen, as a 0.8-unit button has in a 1600 x 900 window.
      const float pixelsPerUnit = static_cast<float>(c.h) / (2 * halfH);
      // extents are half sizes, so twice the smaller one is the key's short side. Portrait has
      // 1600 / 9 = 177.8 pixels to a unit, so 0.45 units are enough there, against 0.8 in
      // landscape.
      EXPECT_GE(2 * std::min(r.extents.x, r.extents.y) * pixelsPerUnit, 80) << k << " takes a finger";
    }
    tap("GateClose");
  }
}

TEST_F(ParentalGateTest, SwitchedOffTheLinkOpensAtOnce) {
  engine->services().parentalGate = false;
  load("MainMenu");
  tap("RateButton");
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(openedLinks(), std::vector<std::string>{kRate});
}

TEST_F(ParentalGateTest, AButtonWithoutALinkSaysSoForAMoment) {
  // These settings take the place of the earlier ones, so none of the three buttons has a link;
  // the load itself must still succeed.
  ASSERT_TRUE(config.loadText(R"({"links": {}})", "settings.json", {})) << config.error();
  for (const char* button : {"RateButton", "MoreGamesButton", "SocialButton"}) {
    SCOPED_TRACE(button);
    load("MainMenu");
    tap(button);
    EXPECT_EQ(gate(), nullptr) << "no gate for a link that is not there";
    GameObject* note = engine->find(LinkNotice::kObjectName);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(shown("NoticeText"), "Coming soon!");
    // A tenth of a second past the notice's own time, so the check does not depend on the very
    // step in which it goes.
    seconds(LinkNotice::kSeconds + 0.1);
    // find() gives null for a missing object, where at() would fail the test.
    EXPECT_EQ(engine->find(LinkNotice::kObjectName), nullptr);
    EXPECT_TRUE(openedLinks().empty());
  }
}

}  // namespace
}  // namespace sw::testing
