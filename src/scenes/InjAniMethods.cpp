/*
 * Passes animation events on to the injection scene, either by switching the current injection's
 * objects directly or by calling the controller. The objects come from parallel lists indexed by
 * injection_Number, which must not change between the filling and the injecting of one syringe.
 */
#include "scenes/InjAniMethods.h"

#include "effects/ScaleUpDown.h"
#include "effects/moveToNew.h"
#include "platform/components/AnimationPlayer.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "tools/DragAndColide.h"

namespace sw {

using TC = TreatmentController;

void InjAniMethods::injectionInsertedInBottle() {
  InjectionScene& s = scene();
  const int n = s.injection_Number;
  TC::element(s.injection_Liquid, n, "injection_Liquid").setActive(true);
  part<ScaleUpDown>(TC::element(s.Bottles_Liquid, n, "Bottles_Liquid")).setEnabled(true);
}

// Hands the filled syringe from its animation to the finger: the player goes off so that it no
// longer drives the syringe, then collider and drag tool go on.
void InjAniMethods::makeInjDrag() {
  InjectionScene& s = scene();
  const int n = s.injection_Number;
  GameObject& syringe = TC::element(s.injection_Filling, n, "injection_Filling");
  part<AnimationPlayer>(syringe).setEnabled(false);
  part<BoxCollider>(syringe).setEnabled(true);
  part<DragAndColide>(syringe).setEnabled(true);
  TC::need(s.armPointer, "armPointer").setActive(true);
  part<moveToNew>(TC::element(s.injection_Bottles, n, "injection_Bottles")).setEnabled(true);
}

void InjAniMethods::ApplyInjectionOnWound() { scene().ApplyInjection(); }
// The controller raises injection_Number here, so later events act on the next injection.
void InjAniMethods::MoveInjOut() { scene().moveInjectionOut(); }

void InjAniMethods::bind(Binder<InjAniMethods>& b) {
  // True also binds StopRubSound, which this scene's gel needs for its fade.
  bindGelStep(b, true);
  b.method("injectionInsertedInBottle", &InjAniMethods::injectionInsertedInBottle);
  b.method("makeInjDrag", &InjAniMethods::makeInjDrag);
  b.method("ApplyInjectionOnWound", &InjAniMethods::ApplyInjectionOnWound);
  b.method("MoveInjOut", &InjAniMethods::MoveInjOut);
}

SW_REGISTER_COMPONENT(InjAniMethods);

}  // namespace sw
