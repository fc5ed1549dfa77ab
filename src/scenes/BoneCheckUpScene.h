#pragma once
// The nurse room's check-up: thermometer, stethoscope, blood pressure, gel, injection, oxygen
// clip, then the ECG and the X-ray, each device handed out in turn. The patient looks sad
// while a device is in use and smiles again when its routine is over. Each device's timed
// routine waits fixed seconds between its steps, slides the device away and hands out the
// next tool group; the ECG and the X-ray end with the next button instead. There is no level
// award: the next button goes straight on to the blood test.
//
// gpTools are the tool groups in hand-out order (GameManager.ToolCounter is the one on
// screen); group 2 carries the stethoscope's sound. When the counter reaches 6 the group
// before stays on screen too, so the oxygen clip stays on the finger during the last devices.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "scenes/TreatmentController.h"

namespace sw {

template <class T>
class Binder;

class BoneCheckUpScene : public TreatmentController {
 public:
  ObjectRef character;   // child characterID: the patient (0 sad mouth, 1 smile, 2 blinking part)
  ObjectRef sad_Lips;    // set by the start step
  ObjectRef smile_Lips;  // set by the start step
  std::vector<ObjectRef> gpTools;
  ObjectRef thermaMeter;
  ObjectRef TempGauge;  // child 0: the reading that pulses, with its own sound
  ObjectRef thermaPointer;
  ObjectRef BpMachine;  // child 0 animated pump, child 1 the button that pulses, child 2 hidden on start
  ObjectRef stethoHeartScan;
  ObjectRef StethoHeartMachine;  // child 0: the heartbeat shown during the reading
  ObjectRef stethoRightPointer;
  ObjectRef picker;
  ObjectRef pickerDrag;
  ObjectRef cotton;
  ObjectRef gelBottle;
  ObjectRef cap;
  ObjectRef gel;  // FadeInOut
  ObjectRef pointer;
  ObjectRef injectionPerform;
  ObjectRef injectionBtn;
  ObjectRef injectionPointer;
  ObjectRef oxyWire;  // child 0: the clip's light (FadeInOutNew) with its sound
  ObjectRef oxyPointer;
  ObjectRef ECG_On_Btn;
  ObjectRef ECGMachine;  // child 0 shown and child 1 hidden when it runs
  ObjectRef XrayBtn;
  ObjectRef XrayMachine;  // child 0 shown and child 1 hidden when it runs
  ObjectRef XrayPointer;
  ObjectRef Balloons;
  ObjectRef BackPopUp;
  ObjectRef nextButton;
  ObjectRef Loading;

  /// The tool counter at which the group before stays on screen with the new one.
  static constexpr int kGroupKeptAt = 6;
  /// The clink of the X-ray plate laid in its place.
  static constexpr const char* kPlacedSound = "pebble_clink";
  /// The girl's blood-pressure machine comes to this spot.
  static constexpr float kGirlBpX = 1.94f;
  static constexpr float kGirlBpY = -0.12f;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();

  void ThermaBtnPressed();
  void ThermaCollidedWithPointer();
  void stethoHeartBtnPressed();
  void StethoHeartCollidedWithPointer();
  void BpBtnPressed();
  void PickerBtnPressed();
  void CapPressed();
  void pickerCollidedWithCotton();
  void pickerCollidedWithBottle();
  void PickerCollidedWithPointer();
  void injectionBtnPressed();
  void InjectionCollidedWithPointer();
  void OxyBtnPressed();
  void OxyWireCollidedWithPointer();
  void ECGbtnPressed();
  void XrayMachineCWP();
  void XraybtnPressed();

  void callShowNextTool();
  void NextScene();
  void PreviousScene();

  // The timed routines; the entry points above start them.
  Routine ActivateTempAni();
  Routine ActivateHeartInMachine();
  Routine MoveBPOut();
  Routine MoveOxyOut();
  Routine MoveECGOut();
  Routine MoveXrayOut();

  /// The patient's face: sad while a device is in use, smiling after.
  void sadFace();
  void smile();

  static void bind(Binder<BoneCheckUpScene>& b);

 protected:
  const ObjectRef* backPopUpForKey() const override { return &BackPopUp; }

 private:
  /// The patient chosen for this scene (child characterID of `character`).
  GameObject& patient() const;
};

}  // namespace sw
