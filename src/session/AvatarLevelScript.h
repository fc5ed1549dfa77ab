#pragma once
// The player's profile on "KiteMenu": a name typed on the on-screen keyboard and an avatar
// picture chosen from a grid, shown in the menu bar and stored when the profile pop-up is
// closed either way.
//
// Avatar pictures are sprites named by their number ("1", "2", ...; "0" when none was
// chosen); grid button i (named "i") picks picture i + 1.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;
class Keyboard;
class TextMesh;

class AvatarLevelScript : public Component {
 public:
  ObjectRef DP_inGame;         // avatar picture in the menu bar (a SpriteRenderer)
  ObjectRef Dp_Preview;        // avatar picture in the profile pop-up (a SpriteRenderer)
  ObjectRef Avatars;           // child i belongs to grid button "i": its chosen-mark
  ObjectRef PopUp;             // the profile pop-up; child 0 animates while it is open
  ObjectRef PopUp_Wall;        // screen-wide wall behind the pop-up
  ObjectRef RewardPopUp;       // not used by the profile
  ObjectRef LevelUpPopUp;      // not used by the profile
  Ref<TextMesh> Name_Preview;  // name in the pop-up
  Ref<TextMesh> Name_InGame;   // name in the menu bar
  Keyboard* keyboard = nullptr;  // the platform keyboard, once opened; never cleared
  int Avatar_Number = 0;         // chosen picture; 0 none

  /// Longest name the keyboard takes, in characters: it fits the menu bar's plate.
  static constexpr int kMaxNameLength = 12;

  void start() override;
  /// Mirrors the keyboard's text into the preview name while the keyboard is open.
  void onGUI() override;

  void OpeninputKeyboard();
  /// `Obj` is the pressed grid button; its name is its number.
  void ChangeDP(ObjectRef Obj);
  void ShowPopUp();
  /// Closes the pop-up and saves (the save button).
  void HidePopUp();
  /// Closes the pop-up and saves too (the close button).
  void ClosePopUp();
  void EditName();

  static void bind(Binder<AvatarLevelScript>& b);

 private:
  void closeAndStore();
  /// Shows the chosen-mark of picture `number` (grid button number - 1), if it has one.
  void markChosen(int number);
};

}  // namespace sw
