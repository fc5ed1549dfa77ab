#pragma once
// The draw switch of an object's sprite or text: disabled, nothing of the object is drawn.
// Tools hide their own picture this way when they swap to an in-hand picture.
#include "platform/core/Component.h"

namespace sw {

template <class T>
class Binder;

class MeshRenderer : public Component {
 public:
  static void bind(Binder<MeshRenderer>&) {}
};

}  // namespace sw
