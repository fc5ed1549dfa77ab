#pragma once
// The facade scene scripts call for network ads: AdDirector's operations with the fixed
// placement labels "Interstitial" and "CP". A plain object, one per engine, made on first use.

namespace sw {

class Engine;

class AdsCalling {
 public:
  /// The facade of the game that `engine` runs, made on the first call.
  static AdsCalling& Instance(Engine& engine);

  explicit AdsCalling(Engine& engine) : engine_(engine) {}
  AdsCalling(const AdsCalling&) = delete;
  AdsCalling& operator=(const AdsCalling&) = delete;

  /// Each acts on AdDirector::Instance of the engine; without one they do nothing but log.
  void ShowBanner();
  /// Destroys the network banner (AdDirector's HideBanner).
  void HideBanner();
  void ShowInterstitial();
  void ShowCrossPromotion();
  void ShowRewardBasedVideo();

  static constexpr const char* kInterstitialLabel = "Interstitial";
  static constexpr const char* kCrossPromoLabel = "CP";

 private:
  Engine& engine_;
};

}  // namespace sw
