#pragma once
// The character selection: each press swaps the two patients' places and which one pulses,
// and the patient in front becomes the session's chosen patient.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class CharacterSelection : public Component {
 public:
  ObjectRef StarParticles;  // decoration only
  ObjectRef characters;     // children 0 and 1: the two patients
  ObjectRef NextButton;     // wired in the scene only
  ObjectRef rev_Vdo;        // wired in the scene only
  ObjectRef Congrats_popup; // child 0: unlock content, child 1: no-video content
  ObjectRef Girl_Shadow;
  int C_NO = 0;             // selected patient, 0 or 1
  ObjectRef BackPopUp;

  void start() override;

  void showBackPopUp();
  void hideBackPopUp();
  /// `Obj` is the pressed object; any press toggles the selection.
  void CharacterPressed(ObjectRef Obj);
  void showAdNotAvailable();
  void UnlockFemaleCharacter();
  void ShowCongrats_popup();
  void HideCongrats_popup();
  void NextScene();
  void PreviousScene();

  static void bind(Binder<CharacterSelection>& b);
};

}  // namespace sw
