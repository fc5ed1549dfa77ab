#pragma once
// ScaleUpDown with an end callback for its one-shot scale. It leaves the enable step alone
// until its own start step has run, so a controller can set it up before it first plays.
#include <string>

#include "effects/ScaleUpDown.h"

namespace sw {

class ScaleUpDownNew : public Component, public ScaleSettings {
 public:
  using ScaleSettings::time;  // the field, not Component::time()

  bool callFuncOnEnd = false;
  std::string targetFunction;
  ObjectRef targetObject;

  void start() override;
  void onEnable() override;
  /// The tween's completion callback: logs "CallingFunction", then the named call
  /// targetFunction on targetObject.
  void CallTargetFunctionST();

  /// Set by the start step; until then enabling does nothing.
  bool started() const { return startActivated; }

  static void bind(Binder<ScaleUpDownNew>& b);

 private:
  void startScale();

  bool startActivated = false;
};

}  // namespace sw
