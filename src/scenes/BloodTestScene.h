#pragma once
// The blood test: the dropper draws blood from the bottle, puts a drop on the glass plate,
// and the plate goes under the microscope. Between the steps the controller puts the dropper
// and the plate at fixed places and starts the motion components that carry the scene on:
// the bottle's and the dropper's moveToNew, the plate's and the dropper blood's
// ScaleUpDownNew. Their end callbacks (scene wiring) reach the entry points below by name.
// No level is awarded here; the next button only moves on to the report.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class BloodTestScene : public TreatmentController {
 public:
  ObjectRef characters;   // the patients; child characterID is shown
  ObjectRef bloodBottle;  // moveToNew; child 0 its pointer, child 1 the blood level (ScaleUpDown)
  ObjectRef Dropper;      // DragAndColide, moveToNew; child 0 the blood drawn (ScaleUpDownNew)
  ObjectRef glassPlate;   // box collider, ScaleUpDownNew; child 0 the drop, child 1 the drop's spot
  ObjectRef Microscope;   // audio source; child 0 its pointer
  ObjectRef Balloons;
  ObjectRef nextButton;
  ObjectRef Loading;
  ObjectRef BackPopUp;

  /// Local positions the dropper and the plate are put at, wherever the finger left them:
  /// standing in the bottle, held over the plate's spot, and the plate on the microscope.
  static constexpr Vec3 kDropperInBottle{1.536f, -1.78f, 0};
  static constexpr Vec3 kDropperOverPlate{-1.461771f, -2.972398f, 0};
  static constexpr Vec3 kPlateOnMicroscope{1.383289f, -3.074185f, 0};

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void ActivatePointerOnBloodBottle();
  void dropperCWBloodBottlePointer();
  void MoveBloodBottleOut();
  void activateGlassPlate();
  void dropperCWGlassPlate();
  void MoveDropperOut();
  void GlassPlateCWMicroscope();
  void NextScene();
  void PreviousScene();

  static void bind(Binder<BloodTestScene>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }
};

}  // namespace sw
