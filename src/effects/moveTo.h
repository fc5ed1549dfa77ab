#pragma once
// Moves its object once or back and forth when the object starts and each time the component
// is enabled; controllers also use it to slide a finished tool off screen (MoveOutOfScreen).
#include "platform/core/Component.h"
#include "platform/tween/TweenManager.h"

namespace sw {

template <class T>
class Binder;

/// The motion settings moveTo and moveToNew share, in the order scenes list them.
struct MoveSettings {
  float CustomXPos = 0;
  float CustomYPos = 0;
  float xPos = 0;  // target (move-to) or amount (move-by); controllers rewrite it
  float yPos = 0;
  float time = 0;  // seconds for one motion, one leg of a ping-pong
  bool setCustomStartingPosition = false;
  bool freezYpos = false;
  bool freezXpos = false;
  bool MoveToFlag = false;
  bool MoveByFlag = false;
  bool MoveOutOfScreen = false;       // on enable, also slide out to x = -10
  bool MoveOutOfScreenRight = false;  // on enable, also slide out to x = 5
  bool MoveByFlagInLoop = false;
  bool MoveToFlagInLoop = false;

  /// The x and y a motion uses from `object`'s current world position and the freeze flags.
  Vec3 motionValue(const GameObject& object) const;
  /// The same as a move-to target: an x beyond the stage's edge as far beyond the screen's.
  Vec3 moveToValue(const GameObject& object) const;
  /// A linear, world-space move on x and y (z kept) of `seconds`, without callback.
  static TweenRequest move(TweenKind kind, Vec3 value, float seconds, LoopMode loop);
  /// The slide-out that `x` names: to x, at the object's current world height, in 1 s.
  static TweenRequest slideOut(const GameObject& object, float x);
  /// A move-to target with an x beyond the stage's edge taken as far beyond the screen's.
  static Vec3 offStage(const GameObject& object, Vec3 to);

  template <class T>
  static void bindSettings(Binder<T>& b);
};

class moveTo : public Component, public MoveSettings {
 public:
  using MoveSettings::time;  // the field, not Component::time()

  void start() override;
  void onEnable() override;

  static void bind(Binder<moveTo>& b);

 private:
  void startMotion();
};

}  // namespace sw

#include "platform/core/Registry.h"

namespace sw {

template <class T>
void MoveSettings::bindSettings(Binder<T>& b) {
  b.field("CustomXPos", &T::CustomXPos);
  b.field("CustomYPos", &T::CustomYPos);
  b.field("xPos", &T::xPos);
  b.field("yPos", &T::yPos);
  b.field("time", &T::time);
  b.field("setCustomStartingPosition", &T::setCustomStartingPosition);
  b.field("freezYpos", &T::freezYpos);
  b.field("freezXpos", &T::freezXpos);
  b.field("MoveToFlag", &T::MoveToFlag);
  b.field("MoveByFlag", &T::MoveByFlag);
  b.field("MoveOutOfScreen", &T::MoveOutOfScreen);
  b.field("MoveOutOfScreenRight", &T::MoveOutOfScreenRight);
  b.field("MoveByFlagInLoop", &T::MoveByFlagInLoop);
  b.field("MoveToFlagInLoop", &T::MoveToFlagInLoop);
}

}  // namespace sw
