#pragma once
// The parents' corner, behind the grown-up check from the main menu: music and sound volume,
// easy touch, the daily play-time limit, starting again (after a second yes) and a short word
// on ads and on what the game keeps. Every choice is stored at once (ParentsSettings.h) and
// handed to the rules object, so it holds in every scene from the next step on.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace sw {

template <class T>
class Binder;

class ParentsCorner : public Component {
 public:
  static constexpr const char* kSceneName = "ParentsCorner";

  ObjectRef musicValue;   // TextMesh objects showing the current choices
  ObjectRef soundValue;
  ObjectRef easyTouchValue;
  ObjectRef limitValue;
  ObjectRef resetAsk;     // "Start again?" pop-up
  ObjectRef resetSure;    // the second confirmation
  ObjectRef resetDone;    // the note that all progress is gone

  void start() override;
  /// The back key closes the open question, else leaves the corner.
  void update() override;

  void MusicDown();
  void MusicUp();
  void SoundDown();
  void SoundUp();
  void ToggleEasyTouch();
  /// Off, 15, 30, 60 minutes, then off again.
  void NextLimit();
  void StartAgain();
  /// The first yes: the second question.
  void ResetYes();
  /// The second yes: all progress goes.
  void ResetSureYes();
  void ResetNo();
  void Back();

  static void bind(Binder<ParentsCorner>& b);

 private:
  void show();
  void stepVolume(bool music, int by);
};

}  // namespace sw
