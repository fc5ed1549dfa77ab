#pragma once
// The ad test panel: one button per ad operation of the ad manager, each logging its own
// analytics event first, then asking the ad manager; two buttons step to the scenes beside
// this one in the build order; and the ad network's mediation test suite, opened by a button
// or, with startMediationTest, as soon as the scene starts.
//
// The buttons act on the registered AdDirector; without one the press ends there (the
// engine logs the missing reference). The back key closes the suite when it is open and
// otherwise does what the panel's back arrow does.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;
class AdDirector;

class Testinga : public Component {
 public:
  bool startMediationTest = false;  // open the mediation test suite when the scene starts

  /// Placement labels the panel's interstitial buttons ask for.
  static constexpr const char* kInterstitialLabel = "Interstitial";
  static constexpr const char* kCrossPromotionLabel = "CP";

  void start() override;
  void update() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowCrossPromotion();
  void ShowRewardBasedVideo();
  void ShowCustomCP();
  void ShowCustomBanner();
  void ShowCustomIcon();
  void HideCustomBanner();
  void HideCustomIcon();
  /// Opens the suite for the ad manager's application id (gPappId, from the settings).
  void ShowMediationTestSuite();
  void nextLevel();
  void backLevel();

  static void bind(Binder<Testinga>& b);

 private:
  /// The registered ad manager after logging `event` on it.
  AdDirector& logged(const char* event);
};

}  // namespace sw
