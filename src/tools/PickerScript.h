#pragma once
// The cotton picker in three stages: take the cotton ball (child 1 shows it), dip it in the
// antiseptic bottle (the dip animation plays; AfterDip follows 5 s later and shows child 2,
// the soaked cotton), then rub the area until it is fully painted and the progress bar full;
// then the next tool slides in. Each stage enables the collider the next stage tests, which
// is what orders them. There is no drag latch: all three are tested on every drag event.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "tools/ToolModel.h"

namespace sw {

template <class T>
class Binder;

class PickerScript : public Component {
 public:
  ObjectRef StarParticles;
  ObjectRef Mask;          // a sprite drawn from order 0 once the tool starts
  ObjectRef Pbar;          // progress bar; child 0 the fill
  ObjectRef DetolPoint;    // target pointer of the rubbing stage
  Vec3 ScreenPoint;
  Vec3 Offset;
  ObjectRef Cotton;        // first hit zone
  ObjectRef Bottel;        // second hit zone
  ObjectRef CottonEffect;  // third hit zone; its opacity shows the rubbing
  ObjectRef Injection;     // the next tool
  bool isDragging = false; // never set
  bool IsDone = false;     // set when the dip has finished

  static constexpr float kDipSeconds = 5;
  static constexpr float kRubStep = 0.01f;
  static constexpr Vec3 kHome{2.21f, -4.01f, 0};
  static constexpr Vec3 kHomeAfterDip{-0.1299f, -3.86f, 0};
  static constexpr float kInjectionX = -0.24f;

  void start() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void AfterDip();

  static void bind(Binder<PickerScript>& b);

 private:
  ToolModel model_;
};

/// Steps the cotton pickers share.
namespace picker_steps {

/// The fill of a progress bar: its first child.
GameObject& fill(const ObjectRef& pbar);
/// An empty bar: the fill at local scale (1, 0, 1).
void emptyBar(const ObjectRef& pbar);
/// Freezes or lets run every tween on the object (its hint, whatever kind it is).
void freezeTweens(GameObject& object, bool frozen);
/// The cotton's pulse while the picker is held: to 0.9 and back, 0.5 s a leg.
void pulseCotton(GameObject& cotton);
/// The box overlaps `zone` and the zone's collider is enabled: the stage is open.
bool stageOpen(const GameObject& tool, GameObject& zone);
/// Over the cotton while its stage is open: the picker shows the cotton on its tip, the
/// cotton goes and the bottle's stage opens.
void pickCotton(GameObject& tool, GameObject& cotton, GameObject& bottle);
/// The rub step's end test: the integer part of value + 0.01 is 1.
bool rubFinished(float value);
/// Sets the sprite's colour to white with opacity `alpha`.
void setWhite(GameObject& sprite, float alpha);
float opacity(GameObject& sprite);

}  // namespace picker_steps

}  // namespace sw
