#pragma once
// One hint at a time. A scene's hints are switched by many hands (StepHint, the tools' own
// pointers), and several may be due at once: three bone chips, a tray and a chip, a tool and
// its target. Two hands at once tell a child nothing, so of all the scene's hints only one
// keeps its picture; the others keep their state and are drawn once they come first.
//
// The hints are the scene's objects showing `handPicture` (a hand on a tool) or
// `arrowPicture` (an arrow on a target; when the arrow sits on a pointer ring, the ring and
// arrow together). With no finger down the hands come first (the tool to take), while a tool
// is held the arrows do (where to take it); within each, scene order, which is the order the
// steps are done in. It acts in onGUI, after the step's updates, tweens and callbacks, so
// what is drawn is the settled choice of that step.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class HintOrder : public Component {
 public:
  std::string handPicture = "hand_point";
  std::string arrowPicture = "arrow_point";

  void start() override;
  void onGUI() override;

  static void bind(Binder<HintOrder>& b);

 private:
  std::vector<ObjectRef> hands_, arrows_;  // found once, at the start
};

}  // namespace sw
