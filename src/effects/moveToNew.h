#pragma once
// moveTo with an end callback: a one-shot move (or slide-out) can call a method by name on
// another object when it arrives. Ping-pong motions never end, so they never call back.
#include <string>

#include "effects/moveTo.h"

namespace sw {

class moveToNew : public Component, public MoveSettings {
 public:
  using MoveSettings::time;  // the field, not Component::time()

  bool callFuncOnEnd = false;
  std::string targetFunction;
  ObjectRef targetObject;

  void start() override;
  void onEnable() override;
  /// The tween's completion callback: the named call targetFunction on targetObject.
  void CallTargetFunctionMT();

  static void bind(Binder<moveToNew>& b);

 private:
  void startMotion();
  TweenRequest withCallback(TweenRequest r) const;
};

}  // namespace sw
