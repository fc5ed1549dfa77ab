/*
 * Turns linear progress into eased progress and maps curves to and from their names. Each family
 * supplies an ease-in function, from which the other two variants are derived by mirroring.
 * applyEase settles both ends itself and leaves the rest to raw, which picks the curve from the
 * enum's numeric value.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace sw {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPiF = 3.14159265359f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal curvature, shifted so that neighbours meet at 1: at t = 2/2.75 the
// second gives 0.25 + 0.75.
float outBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The second half is the first turned about (0.5, 0.5): inQuad at 0.75 gives 1 - 0.25 * 0.5 =
// 0.875.
float inOut(float t, float (*in)(float)) { return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f; }

float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
float inQuint(float t) { return t * t * t * t * t; }
float inSine(float t) { return 1 - std::cos(t * kHalfPi); }
float inExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float inCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
// Dips below 0 first: t = 0.5 gives about -0.088, so results can leave [0, 1].
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float inElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const float p = 0.3f, s = p / 4;
  t -= 1;
  return -(std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPiF) / p));
}
float inBounce(float t) { return 1 - outBounce(1 - t); }
float out(float t, float (*in)(float)) { return 1 - in(1 - t); }

// Indexed by enum value, so the entries must keep the order of Ease.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};

float raw(Ease e, float t) {
  using F = float (*)(float);
  static constexpr F ins[] = {inQuad, inCubic, inQuart, inQuint, inSine, inExpo, inCirc, inBack, inElastic, inBounce};
  if (e == Ease::Linear) return t;
  // Linear is skipped, then families come in threes: EaseOutCubic is 5, so i = 4 picks inCubic and
  // out.
  const int i = static_cast<int>(e) - 1;
  const F in = ins[i / 3];
  switch (i % 3) {
    case 0: return in(t);
    case 1: return out(t, in);
    default: return inOut(t, in);
  }
}

}  // namespace

float applyEase(Ease e, float t) {
  // The ends are exact whatever the curve's arithmetic, so a finished tween lands on target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return raw(e, t);
}

std::optional<Ease> easeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

std::string_view easeName(Ease e) {
  const auto i = static_cast<size_t>(e);
  // A value past the table, Count included, reads as linear.
  return i < kNames.size() ? kNames[i] : std::string_view("linear");
}

}  // namespace sw
