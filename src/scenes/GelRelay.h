#pragma once
// The shape of the three treatment scenes' animation relays (BCUAnimationMethods,
// BCUAnimationMethodsOld, InjAniMethods): a relay sits on the animated objects of the gel step
// (the picker that dips, the picker that rubs) and of the scene's later steps, and their
// animations' events call its methods by name, which act on the controller's objects or call
// the controller method of the same purpose. The gel step is the same in every scene that has
// one; a relay adds the events of its own scene.
//
// `Scene` is the scene's controller class. It has the objects ObjectRef gel, picker,
// gelBottle, pickerDrag, Balloons and nextButton, and a method callShowNextTool().
#include <string>
#include <typeinfo>

#include "effects/FadeOut.h"
#include "effects/moveTo.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/core/Handle.h"
#include "platform/core/Registry.h"
#include "scenes/TreatmentController.h"
#include "tools/DragTool.h"
#include "tools/ToolModel.h"

namespace sw {

template <class Scene>
class GelRelay : public Component {
 public:
  Ref<Scene> CheckUpScene_Objects;  // the scene's controller

  /// The cotton touches the gel: the gel shows.
  void cottonIsColliding() { gel().setActive(true); }
  /// The dip is over: the picker shows the soaked cotton and the bottle stops its slide.
  void changeCottonImage() {
    part<SpriteRenderer>(picker()).setSprite(soakedPicture_);
    part<moveTo>(gelBottle()).setEnabled(false);
  }
  /// The picker is back in its tray: the rubbing picker takes over and the bottle slides out.
  void PickerIsInTray() {
    picker().setActive(false);
    pickerDrag().setActive(true);
    moveTo& slide = part<moveTo>(gelBottle());
    slide.MoveOutOfScreen = true;
    slide.setEnabled(true);
  }
  /// For the scenes whose gel fades out (FadeOut): the component's enabled state is left
  /// alone, so a fade-in still running turns into a fade-out.
  void StopRubSound() {
    FadeOut& fade = part<FadeOut>(gel());
    fade.FadingIn = false;
    fade.FadingOut = true;
  }
  /// An animated step is over: it chimes from the animated object, then the next tool comes.
  void ShowNextTool() {
    ToolModel::playSound(gameObject(), AudioClip{DragTool::kDoneSound});
    scene().callShowNextTool();
  }
  void ShowNextBtn() {
    Scene& s = scene();
    TreatmentController::need(s.Balloons, "Balloons").setActive(true);
    TreatmentController::need(s.nextButton, "nextButton").setActive(true);
  }

 protected:
  /// `soakedPicture`: the picker's picture once its cotton has been dipped.
  explicit GelRelay(const char* soakedPicture) : soakedPicture_(soakedPicture) {}

  /// The field and the methods of the gel step, by the names the scenes' animations use.
  /// `stopRubSound`: the scene's animations call StopRubSound.
  template <class Relay>
  static void bindGelStep(Binder<Relay>& b, bool stopRubSound) {
    b.field("CheckUpScene_Objects", &Relay::CheckUpScene_Objects);
    b.method("cottonIsColliding", &Relay::cottonIsColliding);
    b.method("changeCottonImage", &Relay::changeCottonImage);
    b.method("PickerIsInTray", &Relay::PickerIsInTray);
    if (stopRubSound) b.method("StopRubSound", &Relay::StopRubSound);
    b.method("ShowNextTool", &Relay::ShowNextTool);
    b.method("ShowNextBtn", &Relay::ShowNextBtn);
  }

  Scene& scene() const {
    Scene* s = CheckUpScene_Objects.get();
    if (!s) throw MissingReference("CheckUpScene_Objects is not set");
    return *s;
  }

  // The controller's objects, each named once for the error when it is unset.
  GameObject& gel() const { return TreatmentController::need(scene().gel, "gel"); }
  GameObject& picker() const { return TreatmentController::need(scene().picker, "picker"); }
  GameObject& gelBottle() const { return TreatmentController::need(scene().gelBottle, "gelBottle"); }
  GameObject& pickerDrag() const { return TreatmentController::need(scene().pickerDrag, "pickerDrag"); }

  /// The object's first component of class T; the error names the class as it is registered.
  template <class T>
  static T& part(GameObject& object) {
    const ClassInfo* info = Registry::instance().find(typeid(T));
    return TreatmentController::part<T>(object, info ? info->name : std::string(typeid(T).name()));
  }

 private:
  const char* soakedPicture_;
};

}  // namespace sw
