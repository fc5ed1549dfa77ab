#pragma once
// The check-up's animation relay: it sits on the animated objects of the gel and injection
// steps (the dipping picker, the rubbing picker, the injecting syringe), and their
// animations' events call its methods, which act on the controller's objects or call the
// controller method of the same purpose.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;
class BoneCheckUpScene;

class BCUAnimationMethods : public Component {
 public:
  Ref<BoneCheckUpScene> CheckUpScene_Objects;  // the scene's controller

  void cottonIsColliding();
  void changeCottonImage();
  void PickerIsInTray();
  void playInjSound();
  void ShowNextTool();
  void ShowNextBtn();

  static void bind(Binder<BCUAnimationMethods>& b);

 private:
  BoneCheckUpScene& scene() const;
};

}  // namespace sw
