/*
 * Turns the panel's button presses and the back key into calls on the ad manager and the scene
 * manager. No ad state is kept here: each ad call looks the AdDirector up afresh, and a missing
 * one throws before any event is logged. The ad buttons chain their request onto the reference
 * that logged() returns, while the test suite and the scene steps bypass it.
 */
#include "ads/Testinga.h"

#include "ads/AdDirector.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/MediationTestSuite.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/SceneManager.h"

namespace sw {

namespace {

// Turns a null lookup into an exception, so callers use the reference unchecked.
AdDirector& director(Engine& engine) {
  AdDirector* ads = AdDirector::Instance(engine);
  if (!ads) throw MissingReference("no AdDirector in this game");
  return *ads;
}

}  // namespace

void Testinga::start() {
  if (startMediationTest) ShowMediationTestSuite();
}

void Testinga::update() {
  // A press that an ad has taken must not also close the suite or leave the scene.
  if (!engine().input().backPressed() || backKeyTakenByAd(engine())) return;
  if (GameObject* open = engine().find(MediationTestSuite::kObjectName))
    if (auto* suite = open->getComponent<MediationTestSuite>()) {
      // Returning here keeps one press to one action; otherwise the scene would change as well.
      suite->CloseSuite();
      return;
    }
  backLevel();
}

AdDirector& Testinga::logged(const char* event) {
  AdDirector& ads = director(engine());
  ads.LogEvent(event);
  return ads;
}

void Testinga::ShowBanner() { logged("ShowBanner").ShowBanner(); }
void Testinga::HideBanner() { logged("HideBanner").HideBanner(); }
// The result is dropped; nothing in the panel depends on it.
void Testinga::ShowInterstitial() { (void)logged("ShowInterstitial").ShowInterstitial(kInterstitialLabel); }
void Testinga::ShowCrossPromotion() { (void)logged("ShowCrossPromotion").ShowCrossPromotion(kCrossPromotionLabel); }
void Testinga::ShowRewardBasedVideo() { logged("ShowRewardBasedVideo").ShowRewardBasedVideo(); }
void Testinga::ShowCustomCP() { logged("ShowCustomCP").ShowCustomCP(); }
void Testinga::ShowCustomBanner() { logged("ShowCustomBanner").ShowCustomBanner(); }
// The event follows the button's name, not the call's: ShowCustomIcon is logged, ShowCustomMoreFun
// runs.
void Testinga::ShowCustomIcon() { logged("ShowCustomIcon").ShowCustomMoreFun(); }
void Testinga::HideCustomBanner() { logged("HideCustomBanner").HideCustomBanner(); }
void Testinga::HideCustomIcon() { logged("HideCustomIcon").HideCustomMoreFun(); }

// Logs no event itself, but still throws without an AdDirector, also when start() calls it.
void Testinga::ShowMediationTestSuite() { MediationTestSuite::Show(engine(), director(engine()).gPappId); }

void Testinga::nextLevel() {
  SceneManager& scenes = engine().scenes();
  scenes.loadScene(scenes.currentIndex() + 1);
}

// From scene index 3 this loads 2, where nextLevel() loads 4.
void Testinga::backLevel() {
  SceneManager& scenes = engine().scenes();
  scenes.loadScene(scenes.currentIndex() - 1);
}

void Testinga::bind(Binder<Testinga>& b) {
  b.field("startMediationTest", &Testinga::startMediationTest);
  b.method("ShowBanner", &Testinga::ShowBanner);
  b.method("HideBanner", &Testinga::HideBanner);
  b.method("ShowInterstitial", &Testinga::ShowInterstitial);
  b.method("ShowCrossPromotion", &Testinga::ShowCrossPromotion);
  b.method("ShowRewardBasedVideo", &Testinga::ShowRewardBasedVideo);
  b.method("ShowCustomCP", &Testinga::ShowCustomCP);
  b.method("ShowCustomBanner", &Testinga::ShowCustomBanner);
  b.method("ShowCustomIcon", &Testinga::ShowCustomIcon);
  b.method("HideCustomBanner", &Testinga::HideCustomBanner);
  b.method("HideCustomIcon", &Testinga::HideCustomIcon);
  b.method("ShowMediationTestSuite", &Testinga::ShowMediationTestSuite);
  b.method("nextLevel", &Testinga::nextLevel);
  b.method("backLevel", &Testinga::backLevel);
}

SW_REGISTER_COMPONENT(Testinga);

}  // namespace sw
