#pragma once
// A text inside its element's rectangle, in canvas units, placed by `alignment`; wrapped
// and, if need be, shrunk to stay inside the rectangle.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/ui/TextFit.h"

namespace sw {

template <class T>
class Binder;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

class UIText : public Component {
 public:
  std::string text;
  float fontSize = 40;  // letter height in canvas units
  Color color{0.29f, 0.17f, 0.23f, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;

  /// The lines and letter size (canvas units) that fit the element's rectangle.
  FittedText fitted(const MeasureLine& measure) const;

  /// Gives the object a UIElement when it has none.
  void awake() override;

  static void bind(Binder<UIText>& b);
};

}  // namespace sw
