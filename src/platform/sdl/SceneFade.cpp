/*
 * Covers the game area with a plain rectangle that fades out after a scene change. track() notices
 * the change and keeps its time and colour, strength() turns the time since then into a cover, and
 * draw() paints it and remembers whether it did. All times passed in must come from one clock, in
 * seconds.
 */
#include "platform/sdl/SceneFade.h"

#include <SDL.h>

#include <algorithm>

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Viewport.h"

namespace sw::sdl {

void SceneFade::track(Engine& engine, double now) {
  const SceneManager& scenes = engine.scenes();
  if (seen_ && scenes.currentName() == scene_ && scenes.currentIndex() == index_) return;
  const bool first = !seen_;
  seen_ = true;
  scene_ = scenes.currentName();
  index_ = scenes.currentIndex();
  if (first) return;  // the first scene comes straight after the empty first frame
  start_ = now;
  const Camera* cam = Camera::main(engine);
  colour_ = cam ? cam->background : Camera{}.background;
}

double SceneFade::strength(double now) const {
  if (start_ < 0 || now < start_) return 0;
  // A tenth of a second after the change this is 1 - 0.1 / 0.25 = 0.6.
  return std::clamp(1.0 - (now - start_) / kSeconds, 0.0, 1.0);
}

void SceneFade::draw(SDL_Renderer* renderer, const GameViewport& vp, double now) {
  const double s = strength(now);
  veiled_ = s > 0;
  if (!veiled_) return;
  auto channel = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, channel(colour_.r), channel(colour_.g), channel(colour_.b),
                         static_cast<Uint8>(s * 255.0 + 0.5));
  const SDL_Rect area{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderFillRect(renderer, &area);
}

}  // namespace sw::sdl
