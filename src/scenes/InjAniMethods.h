#pragma once
// The injection scene's animation relay: it sits on each animated object of the scene (the
// picker, the rubbing picker, every filling and injecting syringe), and the animations'
// events call its methods, which act on the controller's objects or call the controller
// method of the same purpose. The current injection is the controller's injection_Number.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;
class InjectionScene;

class InjAniMethods : public Component {
 public:
  Ref<InjectionScene> CheckUpScene_Objects;  // the scene's controller

  void cottonIsColliding();
  void changeCottonImage();
  void PickerIsInTray();
  void StopRubSound();
  void injectionInsertedInBottle();
  void makeInjDrag();
  void ApplyInjectionOnWound();
  void MoveInjOut();
  void ShowNextTool();
  void ShowNextBtn();

  static void bind(Binder<InjAniMethods>& b);

 private:
  InjectionScene& scene() const;
};

}  // namespace sw
