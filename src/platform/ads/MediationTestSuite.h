#pragma once
// The ad network's test screen: a full-screen panel, made at run time over the current scene,
// that lists every ad object the game holds with its unit and where its load stands, so that
// whoever tests a build sees at a glance which units fill. It is opened for the network's
// application id; without one there is nothing to test, so it logs one line and opens
// nothing. The panel catches every touch behind it; its close button ("CloseSuite") removes it.
// The list follows the network on every step while the panel is open.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;
class AdNetwork;
struct AdUnitStatus;

class MediationTestSuite : public Component {
 public:
  /// The name of the panel's root object.
  static constexpr std::string_view kObjectName = "MediationTestSuite";

  /// Opens the suite over the scene for `appId` on the engine's ad network. An empty id or an
  /// engine without a network logs one line and opens nothing (nullptr). When a suite is
  /// already open, that one is kept and shown for the new id.
  static MediationTestSuite* Show(Engine& engine, std::string_view appId);

  /// Removes the panel.
  void CloseSuite();

  const std::string& appId() const { return appId_; }
  /// The lines of the list as they stand, one per ad object ("No ad units yet" when none).
  std::vector<std::string> rows() const;
  /// How one ad object's line reads: kind, unit and state.
  static std::string describe(const AdUnitStatus& unit);

  void update() override;

  static void bind(Binder<MediationTestSuite>& b);

 private:
  void build();
  void refresh();

  std::string appId_;
};

}  // namespace sw
