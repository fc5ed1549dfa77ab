#pragma once
// The placeholder of a full-screen ad on screen: made by the ad network at run time, never
// put in a scene. Its close button calls "CloseAd", a tap anywhere else on it "ClickAd".
#include <memory>

#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;
class AdNetwork;

class AdOverlay : public Component {
 public:
  /// Closes the ad on screen.
  void CloseAd();
  /// A tap on the ad: the player leaves the game for the advertiser's page.
  void ClickAd();

  /// The network that owns this overlay; calls do nothing once it is gone.
  void attach(AdNetwork* network, std::weak_ptr<bool> alive) {
    network_ = network;
    alive_ = std::move(alive);
  }

  static void bind(Binder<AdOverlay>& b);

 private:
  AdNetwork* network() const { return alive_.expired() ? nullptr : network_; }

  AdNetwork* network_ = nullptr;
  std::weak_ptr<bool> alive_;
};

}  // namespace sw
