#pragma once
// "RoomSelection": the player picks the nurse room (button "1") or the doctor room (any other
// number) and goes on to "SplashAfterRoom". After the blood report has advised an injection, a
// hand points at the doctor's room, where the injection is.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class RoomSelection : public Component {
 public:
  ObjectRef AdsLoading;     // the scene's ad loading panel
  ObjectRef StarParticles;  // decoration only
  ObjectRef characters;     // decoration only
  int C_NO = 0;             // number of the last pressed room button
  ObjectRef BackPopUp;
  ObjectRef DoctorHint;     // optional: shown while an injection is advised

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  /// `Obj` is the pressed room button; its name is the room number.
  void CharacterPressed(ObjectRef Obj);
  /// Back to the character selection, one build index below.
  void PreviousScene();

  static void bind(Binder<RoomSelection>& b);
};

}  // namespace sw
