#pragma once
// "SplashAfterRoom": shows the carer of the chosen room (nurse or doctor) with the patient,
// then goes on to the nurse room's check-up or the doctor room's surgery choice.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class RoomSplash_Script : public Component {
 public:
  ObjectRef characters;  // child characterID: that patient's picture
  ObjectRef doctors;     // child 0 the nurse, child 1 the doctor
  ObjectRef BackPopUp;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  void PreviousScene();
  void NextScene();

  static void bind(Binder<RoomSplash_Script>& b);
};

}  // namespace sw
