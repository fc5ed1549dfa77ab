#pragma once
// The first scene's controller: starts the game, switches the background music for the rest
// of the run, opens the exit pop-up on the back key, shows the rate pop-up at every odd count
// from 3 of next-patient presses, and opens the store and social links.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class MainMenu : public Component {
 public:
  ObjectRef exitMenu;
  ObjectRef RatePopup;
  ObjectRef AdsLoading;
  ObjectRef MusicOnBtn;   // shown while the music plays; pressing it switches the music off
  ObjectRef MusicOffBtn;  // shown while the music is off; pressing it switches it on
  ObjectRef SceneBox;          // found when the scene starts
  ObjectRef ProfilePopUp;      // child 3 of "KiteMenu"
  ObjectRef acheivementPopUp;  // child 6 of "KiteMenu"

  void start() override;
  void update() override;

  void Play();
  void RateUs();
  void MoreFun();
  void OpenFB();
  void YesExit();
  void NoExit();
  void DontRate();
  void MusicOn();
  void MusicOff();
  /// The small parents' button: the grown-up check, then the parents' corner.
  void OpenParentsCorner();

  static void bind(Binder<MainMenu>& b);

 private:
  void openLink(const std::string& link, const char* what);
  // The parents' button, made here so that every menu has it whatever its scene file holds.
  void addParentsButton();
};

}  // namespace sw
