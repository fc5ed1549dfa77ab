#pragma once
// A placeholder room for a scene whose own controller is not in the game yet: it keeps the
// scene's name and build index so that the whole flow can be walked, says on screen that the
// room is being built, and offers the scene's next and back ways out.
//
// `nextScene` and `backScene` name where a button leads: a scene name, a build index ("8"),
// or a step from this scene's own index ("+1", "-1"). Empty: that button does nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class StandInScene : public Component {
 public:
  std::string title;      // title banner text; empty: the scene has no title
  std::string nextScene;
  std::string backScene;

  void start() override;

  void NextScene();
  void PreviousScene();
  /// Surgery buttons of the surgery choice: stores the pressed button's number as the chosen
  /// surgery, then goes to `nextScene`.
  void PickStage(ObjectRef button);

  static void bind(Binder<StandInScene>& b);

 private:
  void go(const std::string& where);
};

}  // namespace sw
