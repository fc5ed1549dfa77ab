#pragma once
// The arm-injection treatment: gel on a cotton picker, then one syringe after another filled
// at its bottle and given on the arm, then the bandage. The scene's tools (DragAndColide),
// buttons and animations (through InjAniMethods) call the entry points below by name.
//
// The six per-injection lists are parallel: element n of each belongs to injection n, and
// injection_Number is the injection under way. gpTools are the tool groups in hand-out
// order; GameManager.ToolCounter is the group on screen.
#include <vector>

#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class InjectionScene : public TreatmentController {
 public:
  std::vector<ObjectRef> characters;  // element stageSelected - 2: this scene's patient group
  std::vector<ObjectRef> gpTools;
  ObjectRef armPointer;
  ObjectRef picker;      // the cotton picker (DragAndColide), re-armed from cotton to bottle
  ObjectRef pickerDrag;  // the picker with gel, which rubs the arm
  ObjectRef cotton;
  ObjectRef gelBottle;
  ObjectRef cap;
  ObjectRef gel;         // the gel spot on the arm (FadeOut)
  ObjectRef bandageBtn;
  ObjectRef bandage;
  ObjectRef Balloons;
  ObjectRef nextButton;
  std::vector<ObjectRef> injectionBtn;
  std::vector<ObjectRef> injection_Perform;
  std::vector<ObjectRef> injection_Liquid;
  std::vector<ObjectRef> injection_Filling;
  std::vector<ObjectRef> injection_Bottles;
  std::vector<ObjectRef> Bottles_Liquid;
  int injection_Number = 0;
  ObjectRef BackPopUp;
  ObjectRef Loading;

  /// The injection from which on the gel fades out with the injection's effect.
  static constexpr int kGelFadesFromInjection = 2;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void CapPressed();
  void pickerCollidedWithCotton();
  void pickerCollidedWithBottle();
  void ActivatePointerOnArm();
  void PickerCollidedWithPointer();
  void PinkinjectionBtnCWBottle();
  void InjectionCollidedWithPointer();
  void ApplyInjection();
  void moveInjectionOut();
  void fadeOutGel();
  void callShowNextTool();
  void BandageCollidedWithPointer();
  void NextScene();
  void GoToNextLevel();
  void PreviousScene();

  static void bind(Binder<InjectionScene>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
