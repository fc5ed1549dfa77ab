#pragma once
// The Penner ease set, by the names scenes and game code use ("easeOutExpo", "linear", ...).
#include <optional>
#include <string_view>

namespace sw {

enum class Ease : unsigned char {
  Linear,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart,
  EaseInQuint, EaseOutQuint, EaseInOutQuint,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseInCirc, EaseOutCirc, EaseInOutCirc,
  EaseInBack, EaseOutBack, EaseInOutBack,
  EaseInElastic, EaseOutElastic, EaseInOutElastic,
  EaseInBounce, EaseOutBounce, EaseInOutBounce,
  Count
};

/// Eased progress for t in [0, 1]; every curve maps 0 to 0 and 1 to 1 exactly.
float applyEase(Ease e, float t);
/// The curve of a name such as "easeOutExpo" or "linear"; nullopt for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease e);

}  // namespace sw
