#pragma once
// The same one-way fade as FadeInOut, under the name some scenes give it.
#include "effects/FadeInOut.h"

namespace sw {

class FadeOut : public Component, public FadeSettings {
 public:
  void start() override;
  void onEnable() override;
  void update() override;

  static void bind(Binder<FadeOut>& b);
};

}  // namespace sw
