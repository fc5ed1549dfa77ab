#pragma once
// The stage splash (build index 8): the patient's picture for the chosen surgery, then the
// surgery's first scene at build index 8 + stageSelected.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class Splash_Script : public Component {
 public:
  ObjectRef characters;  // child characterID: the patient; its child stageSelected - 1: the picture
  ObjectRef BackPopUp;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void PreviousScene();
  void NextScene();

  static void bind(Binder<Splash_Script>& b);
};

}  // namespace sw
