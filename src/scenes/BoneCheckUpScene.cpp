/*
 * Drives the check-up device by device. Pressing a device makes the patient sad and usually shows
 * a pointer; reaching the pointer puts the device in place and starts a timed routine by name. A
 * routine ends either in callShowNextTool, which moves the session's tool counter on and swaps the
 * tool groups, or in finish for the ECG and the X-ray. The gel and the injection have no routine
 * here, as their animations go on through BCUAnimationMethods. The mouth objects are found in the
 * start step, so the face can change only after it.
 */
#include "scenes/BoneCheckUpScene.h"

#include "effects/BlinkEffect.h"
#include "effects/FadeInOutNew.h"
#include "effects/ScaleUpDown.h"
#include "effects/moveTo.h"
#include "effects/moveToNew.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "session/GameManager.h"
#include "session/SceneStart.h"
#include "tools/DragAndColide.h"
#include "tools/DragTool.h"
#include "tools/ToolModel.h"

namespace sw {

namespace {

// Sends a device off the screen, to the right or by the other way out. The flag is set before the
// component is enabled, so the slide starts with its direction known. A device whose slide was
// used for coming in has it switched off by the caller first, as with the gauge and the heart
// monitor.
void slideOut(GameObject& device, bool right) {
  moveTo& slide = TreatmentController::part<moveTo>(device);
  if (right) slide.MoveOutOfScreenRight = true;
  else slide.MoveOutOfScreen = true;
  slide.setEnabled(true);
}

void playSound(GameObject& object) { TreatmentController::part<AudioSource>(object).play(); }

}  // namespace

void BoneCheckUpScene::start() {
  scene_start::logSceneName(*this);
  scene_start::playTitleBanner(*this, "PERFORM CHECKUP");
  GameObject& who = patient();
  who.setActive(true);
  // The mouths belong to the patient shown, so they are looked up here; sadFace and smile need
  // both.
  sad_Lips = who.child(0).ref();
  smile_Lips = who.child(1).ref();
  // Patient 1 gets another picture of the machine and another slide target, (1.94, -0.12). For
  // other patients both stay as the scene has them.
  if (GameManager::Instance(engine()).characterID == 1) {
    GameObject& machine = SW_NEED(BpMachine);
    part<SpriteRenderer>(machine).setSprite("meter2");
    moveTo& entry = part<moveTo>(machine);
    entry.xPos = kGirlBpX;
    entry.yPos = kGirlBpY;
  }
  SW_NEED(Loading).setActive(true);
}

// The ID serves directly as a child index, so the children of `character` must stand in the order
// of the IDs: ID 1 gives the second child.
GameObject& BoneCheckUpScene::patient() const {
  return SW_NEED(character).child(GameManager::Instance(engine()).characterID);
}

// Here and in smile both mouths are set, so one is shown and the other hidden whatever the face
// was before.
void BoneCheckUpScene::sadFace() {
  SW_NEED(sad_Lips).setActive(true);
  SW_NEED(smile_Lips).setActive(false);
}

void BoneCheckUpScene::smile() {
  SW_NEED(sad_Lips).setActive(false);
  SW_NEED(smile_Lips).setActive(true);
}

void BoneCheckUpScene::showBackPopUp() { showPopUp(BackPopUp); }
void BoneCheckUpScene::hideBackPopUp() { hidePopUp(BackPopUp); }

// --- thermometer ---------------------------------------------------------------------------

void BoneCheckUpScene::ThermaBtnPressed() {
  SW_NEED(thermaPointer).setActive(true);
  sadFace();
}

// The thermometer is put at a fixed place wherever the finger let it go, and its picture changes
// as the gauge appears. The rest is left to the routine.
void BoneCheckUpScene::ThermaCollidedWithPointer() {
  SW_NEED(thermaPointer).setActive(false);
  GameObject& meter = SW_NEED(thermaMeter);
  part<SpriteRenderer>(meter).setSprite("TOM");
  meter.setLocalPosition({0.3141065f, 0.691197f, 0});
  SW_NEED(TempGauge).setActive(true);
  startCoroutine("ActivateTempAni");
}

// Takes 5.2 seconds in all: 1.2 for the gauge to come in, 3 for the reading and 1 for the slides
// out. Objects are looked up again after a wait, and no reference is kept across one; the other
// routines keep to this as well.
Routine BoneCheckUpScene::ActivateTempAni() {
  co_await WaitSeconds{1.2};
  GameObject& gauge = SW_NEED(TempGauge);
  // The entry slide is switched off so that slideOut can enable it again later and have it start
  // anew.
  setPart<moveTo>(gauge, "moveTo", false);
  setPart<ScaleUpDown>(gauge.child(0), "ScaleUpDown", true);
  playSound(gauge.child(0));
  co_await WaitSeconds{3};
  slideOut(SW_NEED(TempGauge), true);
  playSound(SW_NEED(TempGauge));
  slideOut(SW_NEED(thermaMeter), false);
  co_await WaitSeconds{1};
  smile();
  callShowNextTool();
}

// --- stethoscope ---------------------------------------------------------------------------

void BoneCheckUpScene::stethoHeartBtnPressed() {
  SW_NEED(stethoRightPointer).setActive(true);
  sadFace();
}

void BoneCheckUpScene::StethoHeartCollidedWithPointer() {
  playSound(element(gpTools, 2, "gpTools"));
  GameObject& head = SW_NEED(stethoHeartScan);
  // Without its collider the head can't be picked up again during the reading.
  setPart<BoxCollider>(head, "BoxCollider", false);
  GameObject& target = SW_NEED(stethoRightPointer);
  // The pointer's world point is written as the head's local one: the scene keeps the head's
  // parent at the origin.
  const Vec3 spot = target.position();
  // The head sits half a unit below the pointer: a pointer at y 1.0 puts it at y 0.5.
  head.setLocalPosition({spot.x, spot.y - 0.5f, spot.z});
  target.setActive(false);
  SW_NEED(StethoHeartMachine).setActive(true);
  startCoroutine("ActivateHeartInMachine");
}

// Lasts 7 seconds: 1 until the heartbeat shows, 5 of heartbeat and 1 for monitor and head to
// leave, in different directions.
Routine BoneCheckUpScene::ActivateHeartInMachine() {
  co_await WaitSeconds{1};
  GameObject& monitor = SW_NEED(StethoHeartMachine);
  setPart<moveTo>(monitor, "moveTo", false);
  monitor.child(0).setActive(true);
  co_await WaitSeconds{5};
  SW_NEED(StethoHeartMachine).child(0).setActive(false);
  slideOut(SW_NEED(StethoHeartMachine), true);
  slideOut(SW_NEED(stethoHeartScan), false);
  co_await WaitSeconds{1};
  smile();
  callShowNextTool();
}

// --- blood pressure ------------------------------------------------------------------------

void BoneCheckUpScene::BpBtnPressed() {
  sadFace();
  GameObject& machine = SW_NEED(BpMachine);
  // The button loses its collider before the routine starts. A second press would start a second
  // MoveBPOut, and the tool counter would then move on twice.
  setPart<BoxCollider>(machine.child(1), "BoxCollider", false);
  setPart<AnimationPlayer>(machine.child(0), "AnimationPlayer", true);
  playSound(machine.child(0));
  setPart<ScaleUpDown>(machine.child(1), "ScaleUpDown", true);
  machine.child(2).setActive(false);
  startCoroutine("MoveBPOut");
}

// Lasts 5 seconds: the pump runs for 2, the machine stays for 2 more after the chime, and 1 is
// left for the slide out.
Routine BoneCheckUpScene::MoveBPOut() {
  co_await WaitSeconds{2};
  setPart<AnimationPlayer>(SW_NEED(BpMachine).child(0), "AnimationPlayer", false);
  // The reading is taken: the pump stops and the machine chimes.
  ToolModel::playSound(SW_NEED(BpMachine), AudioClip{DragTool::kDoneSound});
  co_await WaitSeconds{2};
  GameObject& machine = SW_NEED(BpMachine);
  setPart<ScaleUpDown>(machine.child(1), "ScaleUpDown", false);
  ToolModel::hintOff(machine);  // only when the machine itself carries a scale hint
  moveTo& slide = part<moveTo>(machine);
  // The slide that brought the machine in is used again, so it is switched off and on around the
  // change of direction.
  slide.setEnabled(false);
  slide.MoveOutOfScreen = true;
  slide.setEnabled(true);
  co_await WaitSeconds{1};
  smile();
  callShowNextTool();
}

// --- gel -----------------------------------------------------------------------------------

void BoneCheckUpScene::PickerBtnPressed() {
  sadFace();
  SW_NEED(pointer).setActive(true);
}

void BoneCheckUpScene::CapPressed() { gelCapOff(cap, picker, cotton); }
// The last text names the next step, bound below as pickerCollidedWithBottle; the two have to stay
// the same.
void BoneCheckUpScene::pickerCollidedWithCotton() { gelCottonTaken(picker, cotton, gelBottle, "picker2", "pickerCollidedWithBottle"); }
void BoneCheckUpScene::pickerCollidedWithBottle() { gelDip(picker, gelBottle); }

// Only starts the rubbing. No next tool is handed out here, since what follows comes from the
// animation through its relay.
void BoneCheckUpScene::PickerCollidedWithPointer() {
  SW_NEED(pointer).setActive(false);
  setPart<AnimationPlayer>(SW_NEED(pickerDrag), "AnimationPlayer", true);  // the rubbing
}

// --- injection -----------------------------------------------------------------------------

void BoneCheckUpScene::injectionBtnPressed() {
  sadFace();
  SW_NEED(injectionPointer).setActive(true);
}

// The syringe that was dragged is swapped for the one that performs the injection. That object
// also carries the sound BCUAnimationMethods plays, so it has to be active by then.
void BoneCheckUpScene::InjectionCollidedWithPointer() {
  SW_NEED(injectionBtn).setActive(false);
  SW_NEED(injectionPointer).setActive(false);
  SW_NEED(injectionPerform).setActive(true);
}

// --- oxygen clip ---------------------------------------------------------------------------

void BoneCheckUpScene::OxyBtnPressed() {
  sadFace();
  SW_NEED(oxyPointer).setActive(true);
}

void BoneCheckUpScene::OxyWireCollidedWithPointer() {
  SW_NEED(oxyPointer).setActive(false);
  GameObject& clip = SW_NEED(oxyWire);
  clip.setLocalScale({1, 1, 0});
  setPart<moveTo>(clip, "moveTo", true);
  startCoroutine("MoveOxyOut");
}

// The first wait, 1.1 seconds, gives the clip's slide time to reach the finger before its light
// and sound start.
Routine BoneCheckUpScene::MoveOxyOut() {
  co_await WaitSeconds{1.1};
  // The patient rests: the blinking part stops blinking and stays shown.
  GameObject& resting = patient().child(2);
  setPart<BlinkEffect>(resting, "BlinkEffect", false);
  // Switching the effect off doesn't by itself drop calls already scheduled. They are cancelled on
  // every component before the part is shown, so that no late call can hide it again.
  for (Component* c : resting.components()) c->cancelInvoke();
  resting.setActive(true);
  GameObject& clip = SW_NEED(oxyWire);
  setPart<FadeInOutNew>(clip.child(0), "FadeInOutNew", true);
  playSound(clip.child(0));
  // Leaves the slide idle, so that MoveECGOut can enable it again to take the clip away.
  setPart<moveTo>(clip, "moveTo", false);
  co_await WaitSeconds{1};
  callShowNextTool();  // it smiles
}

// --- ECG -----------------------------------------------------------------------------------

void BoneCheckUpScene::ECGbtnPressed() {
  sadFace();
  GameObject& machine = SW_NEED(ECGMachine);
  machine.child(0).setActive(true);
  machine.child(1).setActive(false);
  part<SpriteRenderer>(SW_NEED(ECG_On_Btn)).setSprite("on");
  startCoroutine("MoveECGOut");
}

// The clip stayed on the finger for this device, so it leaves together with the machine, its light
// switched off first.
Routine BoneCheckUpScene::MoveECGOut() {
  co_await WaitSeconds{2};
  GameObject& machine = SW_NEED(ECGMachine);
  // The machine has two movers. The one that is no longer needed is switched off before the other
  // starts, so that they don't both set its position.
  setPart<moveToNew>(machine, "moveToNew", false);
  setPart<moveTo>(machine, "moveTo", true);
  GameObject& clip = SW_NEED(oxyWire);
  clip.child(0).setActive(false);
  setPart<FadeInOutNew>(clip.child(0), "FadeInOutNew", false);
  slideOut(clip, false);
  co_await WaitSeconds{1};
  finish(nextButton, Balloons);
}

// --- X-ray ---------------------------------------------------------------------------------

void BoneCheckUpScene::XrayMachineCWP() {
  SW_NEED(XrayPointer).setActive(false);
  SW_NEED(XrayBtn).setActive(false);
  SW_NEED(XrayMachine).setActive(true);
  ToolModel::playSound(SW_NEED(XrayMachine), AudioClip{kPlacedSound});
}

void BoneCheckUpScene::XraybtnPressed() {
  sadFace();
  GameObject& machine = SW_NEED(XrayMachine);
  machine.child(1).setActive(false);
  machine.child(0).setActive(true);
  startCoroutine("MoveXrayOut");
}

// The picture shows for 2 seconds, then the machine's scale motion gets 1 second before the next
// button comes. No tool group follows, so the counter is left alone.
Routine BoneCheckUpScene::MoveXrayOut() {
  co_await WaitSeconds{2};
  GameObject& machine = SW_NEED(XrayMachine);
  setPart<ScaleUpDown>(machine, "ScaleUpDown", true);
  machine.child(0).setActive(false);
  log("aa rha");
  co_await WaitSeconds{1};
  smile();
  log("next par aa rha");
  finish(nextButton, Balloons);
}

// --- sequence and ways out -----------------------------------------------------------------

void BoneCheckUpScene::callShowNextTool() {
  GameManager& session = GameManager::Instance(engine());
  log("show tool number = " + std::to_string(session.ToolCounter));
  smile();
  const int shown = ++session.ToolCounter;
  if (shown != kGroupKeptAt) element(gpTools, shown - 1, "gpTools").setActive(false);
  element(gpTools, shown, "gpTools").setActive(true);
}

// Both ways out go by the scene list, one step on or back, so the neighbours of this scene there
// decide where the player lands.
void BoneCheckUpScene::NextScene() { leaveTo(engine().scenes().currentIndex() + 1); }
void BoneCheckUpScene::PreviousScene() { leaveTo(engine().scenes().currentIndex() - 1); }

// Routines are registered apart from methods because startCoroutine finds them by name; a new
// timed routine needs its own entry here.
void BoneCheckUpScene::bind(Binder<BoneCheckUpScene>& b) {
  using S = BoneCheckUpScene;
  b.field("character", &S::character);
  b.field("sad_Lips", &S::sad_Lips);
  b.field("smile_Lips", &S::smile_Lips);
  b.field("gpTools", &S::gpTools);
  b.field("thermaMeter", &S::thermaMeter);
  b.field("TempGauge", &S::TempGauge);
  b.field("thermaPointer", &S::thermaPointer);
  b.field("BpMachine", &S::BpMachine);
  b.field("stethoHeartScan", &S::stethoHeartScan);
  b.field("StethoHeartMachine", &S::StethoHeartMachine);
  b.field("stethoRightPointer", &S::stethoRightPointer);
  b.field("picker", &S::picker);
  b.field("pickerDrag", &S::pickerDrag);
  b.field("cotton", &S::cotton);
  b.field("gelBottle", &S::gelBottle);
  b.field("cap", &S::cap);
  b.field("gel", &S::gel);
  b.field("pointer", &S::pointer);
  b.field("injectionPerform", &S::injectionPerform);
  b.field("injectionBtn", &S::injectionBtn);
  b.field("injectionPointer", &S::injectionPointer);
  b.field("oxyWire", &S::oxyWire);
  b.field("oxyPointer", &S::oxyPointer);
  b.field("ECG_On_Btn", &S::ECG_On_Btn);
  b.field("ECGMachine", &S::ECGMachine);
  b.field("XrayBtn", &S::XrayBtn);
  b.field("XrayMachine", &S::XrayMachine);
  b.field("XrayPointer", &S::XrayPointer);
  b.field("Balloons", &S::Balloons);
  b.field("BackPopUp", &S::BackPopUp);
  b.field("nextButton", &S::nextButton);
  b.field("Loading", &S::Loading);
  b.method("showBackPopUp", &S::showBackPopUp);
  b.method("hideBackPopUp", &S::hideBackPopUp);
  b.method("ThermaBtnPressed", &S::ThermaBtnPressed);
  b.method("ThermaCollidedWithPointer", &S::ThermaCollidedWithPointer);
  b.method("stethoHeartBtnPressed", &S::stethoHeartBtnPressed);
  b.method("StethoHeartCollidedWithPointer", &S::StethoHeartCollidedWithPointer);
  b.method("BpBtnPressed", &S::BpBtnPressed);
  b.method("PickerBtnPressed", &S::PickerBtnPressed);
  b.method("CapPressed", &S::CapPressed);
  b.method("pickerCollidedWithCotton", &S::pickerCollidedWithCotton);
  b.method("pickerCollidedWithBottle", &S::pickerCollidedWithBottle);
  b.method("PickerCollidedWithPointer", &S::PickerCollidedWithPointer);
  b.method("injectionBtnPressed", &S::injectionBtnPressed);
  b.method("InjectionCollidedWithPointer", &S::InjectionCollidedWithPointer);
  b.method("OxyBtnPressed", &S::OxyBtnPressed);
  b.method("OxyWireCollidedWithPointer", &S::OxyWireCollidedWithPointer);
  b.method("ECGbtnPressed", &S::ECGbtnPressed);
  b.method("XrayMachineCWP", &S::XrayMachineCWP);
  b.method("XraybtnPressed", &S::XraybtnPressed);
  b.method("callShowNextTool", &S::callShowNextTool);
  b.method("NextScene", &S::NextScene);
  b.method("PreviousScene", &S::PreviousScene);
  b.routine("ActivateTempAni", &S::ActivateTempAni);
  b.routine("ActivateHeartInMachine", &S::ActivateHeartInMachine);
  b.routine("MoveBPOut", &S::MoveBPOut);
  b.routine("MoveOxyOut", &S::MoveOxyOut);
  b.routine("MoveECGOut", &S::MoveECGOut);
  b.routine("MoveXrayOut", &S::MoveXrayOut);
}

SW_REGISTER_COMPONENT(BoneCheckUpScene);

}  // namespace sw
