#pragma once
// A cleaner rubbed over one wound. Its child 0 carries the rub box and a picture that grows
// more opaque while the wound fades; it sounds only while that box is on the wound. When the
// wound is clean the picker slides in and the cleaner slides out, then the particles come
// and the cleaner, its pointer and the wound are destroyed.
#include "tools/RubbingTool.h"

namespace sw {

template <class T>
class Binder;

class DragBloodCleaner : public RubbingTool {
 public:
  ObjectRef Wound;      // the one spot
  ObjectRef Picker;     // the next tool
  ObjectRef Pointer;    // target pointer
  ObjectRef Particles;  // activated at the end

  static constexpr Vec3 kHome{0, -3.09f, 0};  // the whole gauze shows
  static constexpr float kRestZ = -39;
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kSoakStep = 0.003f;  // child 0's opacity per rub step

  void onPointerDown() override;
  void onPointerUp() override;
  /// The end of the cleaner's slide-out.
  void onComplete();

  static void bind(Binder<DragBloodCleaner>& b);

 protected:
  GameObject& rubBox() override { return gameObject().child(0); }
  GameObject* currentSpot() override;
  void spotClean() override;
  bool sceneFacts() override;
  void offSpot() override;
  void onSpot() override;
  void rubbed() override;
};

}  // namespace sw
