#pragma once
// A text in the world (titles, names, counters, pop-up messages), drawn centred on the object.
// With a box set, the text is wrapped and, if need be, shrunk to stay inside it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextFit.h"

namespace sw {

template <class T>
class Binder;

class TextMesh : public Component {
 public:
  std::string text;
  Color color{0.2f, 0.13f, 0.2f, 1};
  float size = 0.5f;  // letter height in world units
  int sortingOrder = 10;
  Vec2 box{0, 0};  // width and height in local units the text must stay inside; 0 wide: none

  /// The lines and letter size that fit `box`, measured by `measure`.
  FittedText fitted(const MeasureLine& measure) const;

  bool visible() const;
  static void bind(Binder<TextMesh>& b);
};

}  // namespace sw
