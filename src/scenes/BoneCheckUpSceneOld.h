#pragma once
// The older check-up: a blood sample from the arm. Roll up the sleeve, tie the band, clean
// the spot with gel on a cotton picker, put the needle in and fill the blood bottle; the
// bottle and the needle then go to the tray and the next button comes with the balloons.
// The scene's tools (DragAndColide), buttons and animations (through BCUAnimationMethodsOld)
// call the entry points below by name. gpTools are the tool groups in hand-out order;
// GameManager.ToolCounter is the group on screen. No level award: next and back step one
// build index up or down.
#include <vector>

#include "platform/core/Handle.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class BoneCheckUpSceneOld : public TreatmentController {
 public:
  ObjectRef characters;  // the patients: child characterID is shown; child 0 is the sleeve step's
  std::vector<ObjectRef> gpTools;
  ObjectRef slevePointer;  // the target on the arm for the sleeve, band, picker and needle
  ObjectRef Band;
  ObjectRef BandOnArm;
  ObjectRef picker;      // the cotton picker (DragAndColide), re-armed from cotton to bottle
  ObjectRef pickerDrag;  // the picker with gel, which rubs the arm
  ObjectRef cotton;
  ObjectRef gelBottle;
  ObjectRef cap;
  ObjectRef gel;  // the gel spot on the arm (FadeOut)
  ObjectRef Needle;
  ObjectRef NeedleOnArm;  // moveTo: its configured move takes it to the tray
  ObjectRef bloodBottle;
  ObjectRef bloodBottleOnArm;  // moveTo: as the needle
  ObjectRef bloodBottlePointer;
  ObjectRef Balloons;
  ObjectRef nextButton;
  ObjectRef Loading;
  ObjectRef BackPopUp;

  /// Seconds from the blood bottle's hit to the bottle and needle going to the tray.
  static constexpr float kBottleFillSeconds = 3.5f;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void SleveBtnPressed();
  void ActivatePointerOnArm();
  void CapPressed();
  void BottleBtnPressed();
  void BandCollidedWithPointer();
  void NeedleCollidedWithPointer();
  void BottleCollidedWithPointer();
  void MoveBottleInTray();
  void PickerCollidedWithPointer();
  void pickerCollidedWithCotton();
  void pickerCollidedWithBottle();
  void callShowNextTool();
  void NextScene();
  void PreviousScene();

  static void bind(Binder<BoneCheckUpSceneOld>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
