#pragma once
// A mark on one of a row of choices (the chosen avatar's ring): when it shows, the marks of
// its siblings hide, so exactly one choice looks chosen however the choices are made.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class ChosenMark : public Component {
 public:
  void onEnable() override;

  static void bind(Binder<ChosenMark>& b);
};

}  // namespace sw
