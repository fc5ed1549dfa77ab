#pragma once
// The facade scene scripts call for network ads: AdDirector's operations with the fixed
// placement labels "Interstitial" and "CP". One per process, made on first use.
#include <memory>

namespace sw {

class Engine;

class AdsCalling {
 public:
  /// The one facade, created on the first call.
  static AdsCalling& Instance();

  AdsCalling(const AdsCalling&) = delete;
  AdsCalling& operator=(const AdsCalling&) = delete;

  /// Each acts on AdDirector::Instance of `engine`; without one they do nothing but log.
  void ShowBanner(Engine& engine);
  /// Destroys the network banner, as AdDirector's HideBanner does.
  void HideBanner(Engine& engine);
  void ShowInterstitial(Engine& engine);
  void ShowCrossPromotion(Engine& engine);
  void ShowRewardBasedVideo(Engine& engine);

  static constexpr const char* kInterstitialLabel = "Interstitial";
  static constexpr const char* kCrossPromoLabel = "CP";

 private:
  AdsCalling() = default;
  static inline std::unique_ptr<AdsCalling> instance;
};

}  // namespace sw
