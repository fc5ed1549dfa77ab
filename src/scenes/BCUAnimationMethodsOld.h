#pragma once
// The older check-up's animation relay: it sits on the animated objects of the gel step (the
// picker that dips, the picker that rubs), and the animations' events call its methods, which
// act on the controller's objects or call the controller method of the same purpose.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;
class BoneCheckUpSceneOld;

class BCUAnimationMethodsOld : public Component {
 public:
  Ref<BoneCheckUpSceneOld> CheckUpScene_Objects;  // the scene's controller

  void cottonIsColliding();
  void changeCottonImage();
  void PickerIsInTray();
  void StopRubSound();
  void ShowNextTool();
  void ShowNextBtn();

  static void bind(Binder<BCUAnimationMethodsOld>& b);

 private:
  BoneCheckUpSceneOld& scene() const;
};

}  // namespace sw
