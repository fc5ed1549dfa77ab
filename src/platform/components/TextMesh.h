#pragma once
// A line of text in the world (titles, names, counters), drawn centred on the object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sw {

template <class T>
class Binder;

class TextMesh : public Component {
 public:
  std::string text;
  Color color{0.2f, 0.13f, 0.2f, 1};
  float size = 0.5f;  // letter height in world units
  int sortingOrder = 10;

  bool visible() const;
  static void bind(Binder<TextMesh>& b);
};

}  // namespace sw
