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

  void start() override;
  void onEnable() override;

  static void bind(Binder<moveToForNB>& b);

 private:
  void slideIn();
};

}  // namespace sw
