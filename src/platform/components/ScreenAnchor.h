#pragma once
// Keeps an object where the scene put it relative to an edge of the screen rather than of the
// 16:9 stage: on a wider or taller screen a back button moves out to its corner, a top bar
// stretches across, a tool parked beyond the stage's edge stays beyond the screen's. On a
// 16:9 screen without a safe area nothing moves.
//
// `horizontal`: "left" or "right" keeps the object's distance from that edge, "stretch" widens
// it (its scale) with the screen; `vertical`: "bottom", "top" or "stretch" the same. Edges are
// those of the safe area unless `safe` is off (walls and parked things reach the real edge).
// With `untilMoved`, the anchor lets go for good once anything else moves the object: a tool
// parked off screen follows the edge until its slide in starts.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class ScreenAnchor : public Component {
 public:
  std::string horizontal;  // "", "left", "right" or "stretch"
  std::string vertical;    // "", "bottom", "top" or "stretch"
  bool safe = true;
  bool untilMoved = false;

  void start() override;
  void update() override;

  static void bind(Binder<ScreenAnchor>& b);

 private:
  enum class Side : uint8_t { none, low, high, stretch, bad };
  static Side side(const std::string& value, const char* low, const char* high);
  void apply();

  Side h_ = Side::none, v_ = Side::none;  // the sides, read once at start
  bool begun_ = false;
  bool released_ = false;
  Vec3 authoredPosition_, authoredScale_;  // as the scene laid it out on the stage
  Vec3 wrotePosition_, wroteScale_;        // what this anchor last left
};

}  // namespace sw
