#pragma once
// Slides the next or back button in from the side to its resting x when it starts or is
// enabled.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class moveToForNB : public Component {
 public:
  bool BackBtn_Flag = false;  // the back button rests on the left, the next button on the right
  // Rest in the bottom corner of that side (x = -6.9 or 6.9 on the stage, moved out with the
  // screen's edge), where the scenes' own back and next buttons sit, rather than towards the
  // middle.
  bool toCorner = false;

  static constexpr float kCornerX = 6.9f;

  void start() override;
  void onEnable() override;

  static void bind(Binder<moveToForNB>& b);

 private:
  void slideIn();
};

}  // namespace sw
