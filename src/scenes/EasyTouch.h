#pragma once
// Easy touch, for young or unsteady hands (the parents' "EasyTouch" choice): a tap on a tool
// picks it, and a tap on its target then carries it there, as a finger would: down on the
// tool, a glide to the tapped point and a short rub round it, then up. While a tool is
// carried, by a finger or by easy touch, its box colliders are half as large again, so every
// hit zone it is tested against reaches half the tool's size further.
//
// It lives on the rules object (ParentsSettings.h) and works through the engine's pointer,
// so the tools see the same events a finger gives them. A tap is a press that lets go within
// kTapSeconds and moves less than kTapSlop pixels. A tool is an object with a component of
// the drag-tool classes; a tap on a second tool picks that one instead, a tap on the picked
// tool lets it go.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;
class BoxCollider;

class EasyTouch : public Component {
 public:
  static constexpr float kGrowth = 1.5f;
  static constexpr double kTapSeconds = 0.6;
  static constexpr float kTapSlop = 24;  // pixels
  static constexpr int kGlideSteps = 18;
  // A rubbing tool cleans a spot in 101 drag events over it (RubbingTool.h); with some to spare.
  static constexpr int kRubSteps = 130;
  static constexpr float kRubRadius = 18;  // pixels

  /// Reads the stored choice.
  void refresh();
  bool on() const { return on_; }
  /// The tool picked by the last tap, if any.
  ObjectRef picked() const { return picked_; }
  /// A component of one of the drag-tool classes.
  static bool isToolClass(std::string_view className);
  static bool isTool(const GameObject& object);

  void awake() override;
  void update() override;

  static void bind(Binder<EasyTouch>& b);

 private:
  enum class Phase { Idle, Press, Glide, Rub, Release, Settle };
  void watchFinger(bool down);
  void carry();
  void grow(GameObject& tool);
  void restore();

  bool on_ = false;
  // the real finger
  bool wasDown_ = false;
  uint64_t downFrame_ = 0;
  Vec2 downAt_;
  float moved_ = 0;
  ObjectRef downOn_;
  ObjectRef picked_;
  // the carry
  Phase phase_ = Phase::Idle;
  int step_ = 0;
  Vec2 from_, to_;
  struct Grown {
    Ref<BoxCollider> box;
    Vec3 size;
  };
  std::vector<Grown> grown_;
};

}  // namespace sw
