/*
 * Draws debugging aids over the game picture: an outline around each enabled box collider on an
 * active object, and a label naming the object under the pointer. draw() does nothing and returns
 * 0 while the overlay is off or there is no main camera; otherwise it returns the number of
 * colliders outlined.
 */
#include "platform/sdl/DebugOverlay.h"

#include <algorithm>

#include <SDL.h>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/sdl/TextCache.h"

namespace sw::sdl {

std::string DebugOverlay::pointerLabel(Engine& engine) {
  const GameObject* o = engine.input().pick(engine.input().screenPosition());
  return o ? o->name() : std::string("(nothing)");
}

int DebugOverlay::draw(SDL_Renderer* r, Engine& engine, const GameViewport& vp, TextCache& texts) {
  if (!on_) return 0;
  const Camera* cam = Camera::main(engine);
  if (!cam) return 0;
  const SDL_Rect area{vp.x, vp.y, vp.w, vp.h};
  // Keeps outlines of boxes that reach past the game area out of the rest of the window.
  SDL_RenderSetClipRect(r, &area);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  int outlined = 0;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (const Component* c : o.components()) {
      const auto* box = dynamic_cast<const BoxCollider*>(c);
      if (!box || !box->enabled()) continue;
      const Rect b = box->worldBounds();
      const Vec3 lo = cam->worldToScreen(b.min()), hi = cam->worldToScreen(b.max());
      // The top edge comes from the larger y and the bottom from the smaller, as window y grows
      // downwards.
      const Vec2 tl = toWindow(vp, lo.x, hi.y), br = toWindow(vp, hi.x, lo.y);
      SDL_SetRenderDrawColor(r, 0, 230, 120, 255);
      for (int i = 0; i < 2; ++i) {  // two pixels thick, to be seen over any picture
        // The second pass is inset by one pixel per side, so 40 wide becomes 38; the minimum of 1
        // keeps tiny boxes visible.
        const SDL_FRect rect{tl.x + i, tl.y + i, std::max(br.x - tl.x - 2 * i, 1.0f), std::max(br.y - tl.y - 2 * i, 1.0f)};
        SDL_RenderDrawRectF(r, &rect);
      }
      ++outlined;
    }
    return true;
  });

  const TextPicture& label = texts.get(pointerLabel(engine), 22);
  if (label.texture) {
    // The backdrop leaves 8 pixels beside the text and 4 above and below: a 100 by 20 label gets a
    // 116 by 28 box.
    const SDL_Rect box{vp.x + 8, vp.y + 8, label.width + 16, label.height + 8};
    SDL_SetRenderDrawColor(r, 20, 10, 20, 190);
    SDL_RenderFillRect(r, &box);
    const SDL_Rect dst{box.x + 8, box.y + 4, label.width, label.height};
    // Colour and alpha modulation stay with a texture between draws, so both are reset to show the
    // label unchanged.
    SDL_SetTextureColorMod(label.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(label.texture, 255);
    SDL_RenderCopy(r, label.texture, nullptr, &dst);
  }
  SDL_RenderSetClipRect(r, nullptr);
  return outlined;
}

}  // namespace sw::sdl
