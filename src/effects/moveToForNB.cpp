#include "effects/moveToForNB.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace sw {

void moveToForNB::slideIn() {
  float x = toCorner ? (BackBtn_Flag ? -kCornerX : kCornerX) : (BackBtn_Flag ? -2.39f : 2.58f);
  // The corner is the screen's: on a screen wider than the stage it lies further out.
  if (toCorner) {
    if (const Camera* cam = Camera::main(engine())) {
      const Camera::Edges stage = cam->stageEdges(), screen = cam->screenEdges(true);
      x += BackBtn_Flag ? screen.left - stage.left : screen.right - stage.right;
    }
  }
  TweenRequest r;
  r.kind = TweenKind::MoveTo;
  r.value = {x, gameObject().position().y, 0};
  // In the corner only x moves: the height is the scene's, or an edge anchor's.
  r.axes = toCorner ? AxisX : AxisXY;
  r.duration = 0.5f;
  r.ease = Ease::Linear;
  engine().tweens().start(gameObject(), r);
}

void moveToForNB::start() { slideIn(); }
void moveToForNB::onEnable() { slideIn(); }

void moveToForNB::bind(Binder<moveToForNB>& b) { b.field("BackBtn_Flag", &moveToForNB::BackBtn_Flag);
  b.field("toCorner", &moveToForNB::toCorner);
}

SW_REGISTER_COMPONENT(moveToForNB);

}  // namespace sw
