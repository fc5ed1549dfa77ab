#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>

#include <SDL.h>

#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace sw::sdl {

namespace {

// Values outside 0..1 are clamped first, so the cast cannot wrap; 0.5 gives 127.5, which rounds to
// 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A picture quad in screen pixels (y up): its centre and the screen vectors of the picture's
// full width and height. SDL can draw it when those are perpendicular (rotation, scale, flip);
// a skew from a rotated parent with an uneven scale is dropped.
struct Quad {
  Vec2 centre;
  Vec2 ax, ay;
};

// A quad in SDL's terms: dst is the rectangle before rotation, and SDL turns it about its centre.
// When ok is false the other fields mean nothing and the item must not be drawn.
struct Placement {
  SDL_FRect dst;
  double angle;  // degrees clockwise, as SDL wants
  int flip;
  bool ok;
};

// Takes the angle from the width vector, then turns the height vector back by that angle to get a
// signed height. A mirrored object needs no case of its own: a scale of -1 in x gives ax = (-w,
// 0), so the angle is a half turn and h comes out negative, and a half turn with a vertical flip
// is the same as a horizontal mirror.
Placement place(const Quad& q, const GameViewport& vp, bool flipX, bool flipY) {
  Placement p{};
  const float w = std::hypot(q.ax.x, q.ax.y);
  // A picture with no visible width has no direction to take an angle from.
  if (w < 1e-4f) return p;
  const float angle = std::atan2(q.ax.y, q.ax.x);
  const float c = std::cos(-angle), s = std::sin(-angle);
  float h = s * q.ay.x + c * q.ay.y;  // height along the rotated y axis
  if (std::fabs(h) < 1e-4f) return p;
  // SDL needs a positive height, so the sign moves into the flip; toggling lets it cancel a flip
  // the caller asked for.
  if (h < 0) {
    h = -h;
    flipY = !flipY;
  }
  const Vec2 centre = toWindow(vp, q.centre.x, q.centre.y);
  p.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
  // The angle was measured counterclockwise with y up, while SDL counts clockwise, hence the minus
  // sign.
  p.angle = -angle * kRadToDeg;
  p.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  p.ok = true;
  return p;
}

// Screen quad of a picture `width` x `height` world units in the object's local frame.
Quad quadFor(const Camera& cam, const GameObject& o, float width, float height, float pixelsPerUnit) {
  // Only the centre goes through the camera; the two edge vectors are rotated, scaled and
  // multiplied by pixelsPerUnit. Their z parts are dropped, so an object turned about its x or y
  // axis looks narrower or flatter.
  const Vec3 pos = o.position();
  const Quat rot = o.rotation();
  const Vec3 scale = o.lossyScale();
  const Vec3 ax = rot.rotate({scale.x * width, 0, 0});
  const Vec3 ay = rot.rotate({0, scale.y * height, 0});
  const Vec3 centre = cam.worldToScreen(pos);
  return {{centre.x, centre.y}, {ax.x * pixelsPerUnit, ax.y * pixelsPerUnit}, {ay.x * pixelsPerUnit, ay.y * pixelsPerUnit}};
}

// The view is 2 * halfHeight() world units tall and fills the game area's height: 900 pixels with
// a half height of 5 gives 90 pixels per unit. A result of 0 makes prepare() treat the frame as
// having no camera.
float screenPixelsPerUnit(const Camera& cam, const GameViewport& vp) {
  const float half = cam.halfHeight();
  return half > 0 ? static_cast<float>(vp.h) / (2 * half) : 0;
}

// FNV-1a over raw bytes: the fingerprint only has to tell frames apart.
void mix(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

}  // namespace

struct SceneRenderer::Command {
  SDL_Texture* texture;
  Placement where;
  uint8_t rgba[4];
  uint64_t content;  // what the texture shows: the picture load's serial (even), a run-time
                     // picture's address, or a hash of the text (odd)
  bool placeholder;
  Kind kind;
  bool cut = false;  // draws `source` of the texture, not all of it
  SDL_Rect source{};
  const Component* owner = nullptr;  // the component it shows

  bool sameLook(const Command& o) const;
  SDL_Rect bounds() const;
};

namespace {

uint8_t rgbaOf(const Color& c, int i) { return channel(i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a); }

// The canvas a canvas element is drawn on, when the element is laid out on one.
const Canvas* canvasOf(const GameObject& o) {
  const auto* e = o.getComponent<UIElement>();
  return e ? e->canvas() : nullptr;
}

// A canvas rectangle (world centre and half sizes; canvases are never rotated) in screen
// pixels, y up: {left, bottom, right, top}.
struct ScreenBox {
  float x0, y0, x1, y1;
};
// The absolute values keep x0 <= x1 and y0 <= y1 when a negative scale has turned an extent
// negative. A centre at x 100 with a half width of 2 units at 90 pixels per unit spans -80 to 280.
ScreenBox screenBox(const Camera& cam, const Rect& r, float ppu) {
  const Vec3 c = cam.worldToScreen(r.center);
  const float hx = std::fabs(r.extents.x) * ppu, hy = std::fabs(r.extents.y) * ppu;
  return {c.x - hx, c.y - hy, c.x + hx, c.y + hy};
}

}  // namespace

// Each channel is scaled to 45 percent before rounding, so white (1.0) becomes 114.75, stored as
// 115.
void barColour(float r, float g, float b, uint8_t out[3]) {
  out[0] = channel(r * 0.45f);
  out[1] = channel(g * 0.45f);
  out[2] = channel(b * 0.45f);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextCache& texts, StoredTextures::LogFn log)
    : renderer_(renderer), pictures_(pictures), texts_(texts), stored_(renderer, std::move(log)) {
  SDL_RendererInfo info{};
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [key, entry] : scaled_) SDL_DestroyTexture(entry.texture);
  if (layer_) SDL_DestroyTexture(layer_);
  if (scratch_) SDL_DestroyTexture(scratch_);
}

void SceneRenderer::invalidate() { shownValid_ = false; }

void SceneRenderer::clearTextures() {
  invalidate();
  stored_.clear();
  for (auto& [key, entry] : scaled_) SDL_DestroyTexture(entry.texture);
  scaled_.clear();
  asked_.clear();
  scaledPixels_ = 0;
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratch_ = nullptr;
  scratchW_ = scratchH_ = 0;
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layer_commands_.clear();
  layerCount_ = 0;
}

size_t SceneRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  uint64_t h = 1469598103934665603ull;
  mix(h, &k.texture, sizeof k.texture);
  mix(h, &k.content, sizeof k.content);
  mix(h, &k.source, sizeof k.source);
  mix(h, &k.w, sizeof k.w);
  mix(h, &k.h, sizeof k.h);
  return static_cast<size_t>(h);
}

namespace {

// Copies `source` of `texture` into a new target texture of w x h as the software renderer
// scales into its scratch surface: no blending, no tint (they apply when it is drawn).
bool scaleInto(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, SDL_Texture* out, int w, int h,
               std::vector<uint32_t>* pixels) {
  SDL_BlendMode mode{};
  Uint8 r, g, b, a;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  bool ok = SDL_SetRenderTarget(renderer, out) == 0;
  SDL_RenderSetClipRect(renderer, nullptr);
  const SDL_Rect part{0, 0, w, h};
  ok = ok && SDL_RenderCopy(renderer, texture, source, &part) == 0;
  if (ok && pixels) {
    pixels->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    ok = SDL_RenderReadPixels(renderer, &part, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer, previous);
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  if (ok) SDL_SetTextureBlendMode(out, mode);
  return ok;
}

// The same into a new texture of w x h.
SDL_Texture* scaledCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, int w, int h,
                        std::vector<uint32_t>* pixels) {
  SDL_Texture* out = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (out && !scaleInto(renderer, texture, source, out, w, h, pixels)) {
    SDL_DestroyTexture(out);
    out = nullptr;
  }
  return out;
}

}  // namespace

SceneRenderer::Scaled& SceneRenderer::probe(const Command& c) {
  // What the picture holds, learnt once at its own size: one colour throughout (the wall behind
  // a pop-up), which is then a fill whatever size it is stretched to; or opaque throughout (a
  // background), which is then copied without blending.
  const ScaledKey own{c.texture, c.content, c.cut ? c.source : SDL_Rect{}, 0, 0};
  auto it = scaled_.find(own);
  if (it == scaled_.end()) {
    Scaled entry;
    int tw = c.source.w, th = c.source.h;
    if (!c.cut) SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    std::vector<uint32_t> pixels;
    if (tw > 0 && th > 0)
      if (SDL_Texture* copy = scaledCopy(renderer_, c.texture, c.cut ? &c.source : nullptr, tw, th, &pixels)) {
        SDL_DestroyTexture(copy);
        entry.flat = !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels[0]; });
        entry.opaque = !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p >> 24 == 255; });
        if (entry.flat) {
          entry.colour[0] = static_cast<uint8_t>(pixels[0] >> 16);
          entry.colour[1] = static_cast<uint8_t>(pixels[0] >> 8);
          entry.colour[2] = static_cast<uint8_t>(pixels[0]);
          entry.colour[3] = static_cast<uint8_t>(pixels[0] >> 24);
        }
      }
    it = scaled_.emplace(own, entry).first;
  }
  it->second.usedFrame = frame_;
  return it->second;
}

const SceneRenderer::Scaled* SceneRenderer::scaled(const Command& c, int w, int h, bool dry) {
  const SDL_Rect source = c.cut ? c.source : SDL_Rect{};
  const Scaled& own = probe(c);
  if (own.flat) return &own;

  // Kept at its size on screen when that is no larger than the screen, and while the kept ones
  // together stay under kKeptScreens screens' worth of pixels.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const int64_t area = int64_t{w} * h, screen = int64_t{ow} * oh;
  const ScaledKey key{c.texture, c.content, source, w, h};
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    if (area > screen) return nullptr;
    // Kept once a size is asked for again within the frames a kept one lives unused: a picture
    // standing still, or one whose scale animation repeats (its sizes come round again each
    // cycle); a size asked for once (a scale animation that runs once) would cost a texture
    // a frame. Until then, or when the kept ones fill their budget, it is scaled into one
    // texture kept for the purpose, as SDL would scale it into a scratch surface it makes and
    // frees each time.
    auto [asked, fresh] = asked_.try_emplace(key, frame_);
    const bool again = !fresh && asked->second != frame_ && frame_ - asked->second <= kKeepFrames;
    if (!again || scaledPixels_ + area > kKeptScreens * screen) {
      asked->second = frame_;
      return inScratch(c, w, h, dry);
    }
    if (dry) return &scratchEntry_;  // it will be kept
    asked_.erase(asked);
    Scaled entry;
    entry.texture = scaledCopy(renderer_, c.texture, c.cut ? &c.source : nullptr, w, h, nullptr);
    if (!entry.texture) return nullptr;
    entry.part = {0, 0, w, h};
    entry.pixels = area;
    scaledPixels_ += area;
    it = scaled_.emplace(key, entry).first;
  }
  it->second.usedFrame = frame_;
  return &it->second;
}

const SceneRenderer::Scaled* SceneRenderer::inScratch(const Command& c, int w, int h, bool dry) {
  if (!scratch_ || scratchW_ < w || scratchH_ < h) {
    if (dry) return &scratchEntry_;  // it will be made
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchW_ = std::max(scratchW_, w);
    scratchH_ = std::max(scratchH_, h);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
    if (!scratch_) {
      scratchW_ = scratchH_ = 0;
      return nullptr;
    }
  }
  if (!dry) {
    // SDL scales a picture of another format than the target's by converting it into a buffer
    // it allocates and frees on every call (mapped afresh: page faults for every frame of a
    // scale animation); from a copy in the target's format it scales directly, to the same
    // pixels.
    SDL_Texture* from = inTargetFormat(c);
    const bool ok = from ? scaleInto(renderer_, from, nullptr, scratch_, w, h, nullptr)
                         : scaleInto(renderer_, c.texture, c.cut ? &c.source : nullptr, scratch_, w, h, nullptr);
    if (!ok) return nullptr;
  }
  scratchEntry_.texture = scratch_;
  scratchEntry_.part = {0, 0, w, h};
  return &scratchEntry_;
}

SDL_Texture* SceneRenderer::inTargetFormat(const Command& c) {
  Uint32 format = 0;
  if (SDL_QueryTexture(c.texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  if (format == SDL_PIXELFORMAT_ARGB8888) return nullptr;  // scaled directly as it is
  Scaled& own = probe(c);
  if (own.texture) return own.texture;
  int tw = c.source.w, th = c.source.h;
  if (!c.cut) SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
  const int64_t area = int64_t{tw} * th;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (tw <= 0 || th <= 0 || scaledPixels_ + area > kKeptScreens * int64_t{ow} * oh) return nullptr;
  own.texture = scaledCopy(renderer_, c.texture, c.cut ? &c.source : nullptr, tw, th, nullptr);
  if (!own.texture) return nullptr;
  SDL_ScaleMode mode{};
  if (SDL_GetTextureScaleMode(c.texture, &mode) == 0) SDL_SetTextureScaleMode(own.texture, mode);
  own.part = {0, 0, tw, th};
  own.pixels = area;
  scaledPixels_ += area;
  return own.texture;
}

void SceneRenderer::dropUnusedScaled() {
  std::erase_if(asked_, [this](const auto& a) { return a.second + kKeepFrames < frame_; });
  // What the last frames did not draw goes: a scene's scaled pictures do not outlive it.
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (frame_ - it->second.usedFrame > kKeepFrames) {
      if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        scaledPixels_ -= it->second.pixels;
      }
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::collect(Engine& engine) {
  items_.clear();
  uint32_t seq = 0;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    for (Component* c : o.components()) {
      if (const auto* s = GameObject::componentAs<const SpriteRenderer>(c)) {
        if (s->visible() && !s->sprite.empty() && s->color.a > 0)
          items_.push_back({c, s->sortingOrder, o.position().z, seq++, Kind::Sprite});
      } else if (const auto* t = GameObject::componentAs<const TextMesh>(c)) {
        if (t->visible() && !t->text.empty() && t->color.a > 0)
          items_.push_back({c, t->sortingOrder, o.position().z, seq++, Kind::Text});
      } else if (const auto* i = GameObject::componentAs<const UIImage>(c)) {
        if (i->enabled() && !i->pictureName().empty() && i->color.a > 0)
          if (const Canvas* canvas = canvasOf(o))
            items_.push_back({c, canvas->sortingOrder, o.position().z, seq++, Kind::Image});
      } else if (const auto* u = GameObject::componentAs<const UIText>(c)) {
        if (u->enabled() && !u->text.empty() && u->color.a > 0)
          if (const Canvas* canvas = canvasOf(o))
            items_.push_back({c, canvas->sortingOrder, o.position().z, seq++, Kind::CanvasText});
      }
    }
    return true;
  });
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });
}

void SceneRenderer::releaseUnused(Engine& engine) {
  const SceneManager& scenes = engine.scenes();
  if (scenes.currentName() == sceneName_ && scenes.currentIndex() == sceneIndex_) return;
  sceneName_ = scenes.currentName();
  sceneIndex_ = scenes.currentIndex();
  // The old scene's scaled pictures go at once, before the new scene's pictures come in, so
  // the two scenes' pictures are never held together.
  for (auto& [key, entry] : scaled_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  scaled_.clear();
  asked_.clear();
  scaledPixels_ = 0;
  std::unordered_set<std::string_view> inUse;
  engine.forEachObject([&](GameObject& o) {
    for (Component* c : o.components()) {
      if (const auto* s = GameObject::componentAs<const SpriteRenderer>(c)) inUse.insert(s->sprite);
      else if (const auto* i = GameObject::componentAs<const UIImage>(c)) inUse.insert(i->sprite);
    }
    return true;
  });
  released_ += pictures_.release(inUse);
}

uint64_t SceneRenderer::prepare(Engine& engine, const GameViewport& vp) {
  publish(vp, engine.services());
  releaseUnused(engine);
  vp_ = vp;
  commands_.clear();
  const Camera* cam = Camera::main(engine);
  const Color bg = cam ? cam->background : Camera{}.background;
  background_[0] = channel(bg.r);
  background_[1] = channel(bg.g);
  background_[2] = channel(bg.b);
  haveCamera_ = cam && screenPixelsPerUnit(*cam, vp) > 0;
  if (haveCamera_) {
    collect(engine);
    unseen_.clear();
    for (const Item& item : items_) {
      const std::string* name = nullptr;
      if (item.kind == Kind::Sprite) name = &static_cast<const SpriteRenderer&>(*item.component).sprite;
      else if (item.kind == Kind::Image) {
        const auto& image = static_cast<const UIImage&>(*item.component);
        if (image.overrideSprite().empty()) name = &image.sprite;
      }
      if (name && !pictures_.tried(*name)) unseen_.push_back(name);
    }
    if (!unseen_.empty()) pictures_.prefetch(unseen_);
    for (const Item& item : items_) {
      switch (item.kind) {
        case Kind::Sprite: prepareSprite(*cam, item); break;
        case Kind::Text: prepareText(*cam, item); break;
        case Kind::Image: prepareImage(*cam, item); break;
        case Kind::CanvasText: prepareCanvasText(*cam, item); break;
      }
    }
  }
  stored_.sweep();
  uint64_t h = 1469598103934665603ull;
  // Field by field: the struct's padding is not part of the look.
  mix(h, &vp.x, sizeof vp.x);
  mix(h, &vp.y, sizeof vp.y);
  mix(h, &vp.w, sizeof vp.w);
  mix(h, &vp.h, sizeof vp.h);
  mix(h, &vp.portrait, sizeof vp.portrait);
  mix(h, background_, sizeof background_);
  for (const Command& c : commands_) {
    mix(h, &c.content, sizeof c.content);
    mix(h, &c.where.dst, sizeof c.where.dst);
    mix(h, &c.where.angle, sizeof c.where.angle);
    mix(h, &c.where.flip, sizeof c.where.flip);
    mix(h, c.rgba, sizeof c.rgba);
    if (c.cut) mix(h, &c.source, sizeof c.source);
  }
  look_ = h;
  return h;
}

namespace {

bool sameViewport(const GameViewport& a, const GameViewport& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.portrait == b.portrait;
}

bool sameCommand(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool intersects(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Overlapping areas become the one around them, until none overlap.
void mergeOverlapping(std::vector<SDL_Rect>& areas) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size() && !merged; ++j)
        if (intersects(areas[i], areas[j])) {
          areas[i] = unite(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
}

}  // namespace

bool SceneRenderer::Command::sameLook(const Command& o) const {
  return texture == o.texture && content == o.content && sameCommand(where.dst, o.where.dst) &&
         where.angle == o.where.angle && where.flip == o.where.flip && std::memcmp(rgba, o.rgba, 4) == 0 &&
         cut == o.cut && (!cut || (source.x == o.source.x && source.y == o.source.y && source.w == o.source.w &&
                                   source.h == o.source.h));
}

SDL_Rect SceneRenderer::Command::bounds() const {
  // Every pixel the command can touch, with a margin for the renderer's rounding; a turned
  // picture within the circle around its rectangle.
  const SDL_FRect& d = where.dst;
  float x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
  if (where.angle != 0) {
    const float cx = d.x + d.w / 2, cy = d.y + d.h / 2, r = std::hypot(d.w, d.h) / 2;
    x0 = cx - r;
    x1 = cx + r;
    y0 = cy - r;
    y1 = cy + r;
  }
  const int ix0 = static_cast<int>(std::floor(x0)) - 2, iy0 = static_cast<int>(std::floor(y0)) - 2;
  return {ix0, iy0, static_cast<int>(std::ceil(x1)) + 2 - ix0, static_cast<int>(std::ceil(y1)) + 2 - iy0};
}

SceneRenderer::Drawn SceneRenderer::drawCommand(const Command& c, bool dry) {
  const Placement& p = c.where;
  // The sizes the software renderer draws at (it truncates).
  const int w = static_cast<int>(p.dst.w), h = static_cast<int>(p.dst.h);
  int tw = 0, th = 0;
  if (c.cut) {
    tw = c.source.w;
    th = c.source.h;
  } else {
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
  }
  const bool plain = p.angle == 0 && p.flip == 0;
  const Scaled* pre = software_ && plain && w > 0 && h > 0 && (w != tw || h != th) ? scaled(c, w, h, dry) : nullptr;
  // Whether the pixels inside a clip are the ones an unclipped draw gives: a scaled or turned
  // copy may sample its picture differently once cut.
  const Drawn kind = pre || (plain && w == tw && h == th) ? Drawn::Exact : Drawn::Approximate;
  if (dry) return kind;
  SDL_SetTextureColorMod(c.texture, c.rgba[0], c.rgba[1], c.rgba[2]);
  SDL_SetTextureAlphaMod(c.texture, c.rgba[3]);
  if (pre && pre->flat) {
    const SDL_Rect at{static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), w, h};
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(c.texture, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    auto tint = [](uint8_t v, uint8_t k) { return static_cast<uint8_t>((v * k + 127) / 255); };
    SDL_SetRenderDrawColor(renderer_, tint(pre->colour[0], c.rgba[0]), tint(pre->colour[1], c.rgba[1]),
                           tint(pre->colour[2], c.rgba[2]), tint(pre->colour[3], c.rgba[3]));
    SDL_RenderFillRect(renderer_, &at);
  } else if (pre) {
    SDL_SetTextureColorMod(pre->texture, c.rgba[0], c.rgba[1], c.rgba[2]);
    SDL_SetTextureAlphaMod(pre->texture, c.rgba[3]);
    const SDL_FRect at{p.dst.x, p.dst.y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, pre->texture, &pre->part, &at);
  } else if (plain) {
    // The plain copy is much cheaper for the software renderer than its rotating path, and an
    // opaque picture's copy without blending cheaper still (the same pixels).
    SDL_BlendMode mode{};
    const bool opaque = software_ && c.rgba[3] == 255 && SDL_GetTextureBlendMode(c.texture, &mode) == 0 &&
                        mode == SDL_BLENDMODE_BLEND && probe(c).opaque;
    if (opaque) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, c.texture, c.cut ? &c.source : nullptr, &p.dst);
    if (opaque) SDL_SetTextureBlendMode(c.texture, mode);
  } else {
    SDL_RenderCopyExF(renderer_, c.texture, c.cut ? &c.source : nullptr, &p.dst, p.angle, nullptr,
                      static_cast<SDL_RendererFlip>(p.flip));
  }
  return kind;
}

bool SceneRenderer::findDamage() {
  damage_.clear();
  shownAt_.clear();
  for (size_t k = 0; k < shown_.size(); ++k) shownAt_.emplace(shown_[k].owner, k);
  matched_.assign(shown_.size(), 0);
  size_t previous = 0;
  bool any = false;
  for (const Command& c : commands_) {
    auto it = shownAt_.find(c.owner);
    if (it == shownAt_.end()) {
      damage_.push_back(c.bounds());
      continue;
    }
    const size_t k = it->second;
    // Drawn in another order than before: what covers what may have changed anywhere.
    if (any && k <= previous) return false;
    any = true;
    previous = k;
    matched_[k] = 1;
    if (!c.sameLook(shown_[k])) {
      damage_.push_back(shown_[k].bounds());
      damage_.push_back(c.bounds());
    }
  }
  for (size_t k = 0; k < shown_.size(); ++k)
    if (!matched_[k]) damage_.push_back(shown_[k].bounds());

  const SDL_Rect area{vp_.x, vp_.y, vp_.w, vp_.h};
  // A few separate areas are drawn one by one; more than that, as the one around them all.
  constexpr size_t kMostAreas = 8;
  mergeOverlapping(damage_);
  if (damage_.size() > kMostAreas) {
    SDL_Rect all = damage_[0];
    for (const SDL_Rect& r : damage_) all = unite(all, r);
    damage_.assign(1, all);
  }
  int64_t pixels = 0;
  for (SDL_Rect& r : damage_) {
    SDL_Rect cut{};
    r = SDL_IntersectRect(&r, &area, &cut) ? cut : SDL_Rect{0, 0, 0, 0};
    pixels += int64_t{r.w} * r.h;
  }
  std::erase_if(damage_, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
  // Most of the screen changed: drawing it whole is no dearer.
  if (pixels * 2 > int64_t{area.w} * area.h) return false;
  // A scaled or turned picture that a changed area reaches is drawn whole: the area grows to
  // hold all of it (within the game area), so clipping cuts it as a whole frame's would.
  for (bool grown = true; grown;) {
    grown = false;
    for (const Command& c : commands_) {
      const SDL_Rect b = c.bounds();
      for (SDL_Rect& r : damage_) {
        if (!intersects(b, r)) continue;
        if (drawCommand(c, true) != Drawn::Exact) {
          SDL_Rect inside{};
          if (SDL_IntersectRect(&b, &area, &inside)) {
            const SDL_Rect u = unite(r, inside);
            if (u.x != r.x || u.y != r.y || u.w != r.w || u.h != r.h) {
              r = u;
              grown = true;
            }
          }
        }
      }
    }
    // Grown areas may now overlap: one area each, so that nothing is drawn twice over itself.
    if (grown) mergeOverlapping(damage_);
  }
  pixels = 0;
  for (const SDL_Rect& r : damage_) pixels += int64_t{r.w} * r.h;
  return pixels * 2 <= int64_t{area.w} * area.h;
}

size_t SceneRenderer::coveredFrom(const SDL_Rect& r, size_t upTo) {
  if (!software_ || !haveCamera_) return kNone;
  for (size_t i = upTo; i-- > 0;) {
    const Command& c = commands_[i];
    const SDL_FRect& d = c.where.dst;
    // Drawn as a plain copy without blending (see drawCommand): unturned, unscaled, at whole
    // pixels, an opaque picture at full alpha.
    if (c.where.angle != 0 || c.where.flip != 0 || c.rgba[3] != 255) continue;
    if (d.x != std::floor(d.x) || d.y != std::floor(d.y) || d.w != std::floor(d.w) || d.h != std::floor(d.h)) continue;
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y), w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    if (x > r.x || y > r.y || x + w < r.x + r.w || y + h < r.y + r.h) continue;
    int tw = c.source.w, th = c.source.h;
    if (!c.cut) SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    SDL_BlendMode mode{};
    if (w != tw || h != th || SDL_GetTextureBlendMode(c.texture, &mode) != 0) continue;
    if ((mode == SDL_BLENDMODE_BLEND && probe(c).opaque) || mode == SDL_BLENDMODE_NONE) return i;
  }
  return kNone;
}

void SceneRenderer::drawBase(size_t upTo) {
  uint8_t bar[3];
  barColour(background_[0] / 255.0f, background_[1] / 255.0f, background_[2] / 255.0f, bar);
  const SDL_Rect area{vp_.x, vp_.y, vp_.w, vp_.h};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // An opaque picture over the whole game area (the scene's background) hides the fills and
  // everything before it.
  const size_t from = coveredFrom(area, upTo);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (from == kNone || area.x > 0 || area.y > 0 || area.x + area.w < ow || area.y + area.h < oh) {
    SDL_SetRenderDrawColor(renderer_, bar[0], bar[1], bar[2], 255);
    SDL_RenderClear(renderer_);
  }
  if (from == kNone) {
    SDL_SetRenderDrawColor(renderer_, background_[0], background_[1], background_[2], 255);
    SDL_RenderFillRect(renderer_, &area);
  }
  if (!haveCamera_) return;
  SDL_RenderSetClipRect(renderer_, &area);
  for (size_t i = from == kNone ? 0 : from; i < upTo; ++i) drawCommand(commands_[i], false);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::drawWhole(int ow, int oh) {
  // The pictures that stayed the same at the bottom of the frame since the last one (the
  // scene under a pop-up and its wall, while only the pop-up moves).
  size_t same = 0;
  if (haveCamera_ && shownValid_ && sameViewport(vp_, shownVp_) && std::memcmp(background_, shownBackground_, 3) == 0)
    while (same < commands_.size() && same < shown_.size() && commands_[same].owner == shown_[same].owner &&
           commands_[same].sameLook(shown_[same]))
      ++same;
  const bool layerFits = layer_ && layerW_ == ow && layerH_ == oh && sameViewport(vp_, layerVp_) &&
                         std::memcmp(background_, layerBackground_, 3) == 0 && layerCount_ <= commands_.size() &&
                         std::equal(layer_commands_.begin(), layer_commands_.end(), commands_.begin(),
                                    [](const Command& a, const Command& b) { return a.owner == b.owner && a.sameLook(b); });
  if (software_ && !layerFits && same > 0 && same == lastSame_) {
    // Steady for two frames: kept as one picture of the whole frame up to there.
    if (!layer_ || layerW_ != ow || layerH_ != oh) {
      if (layer_) SDL_DestroyTexture(layer_);
      layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
      layerW_ = ow;
      layerH_ = oh;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (layer_ && SDL_SetRenderTarget(renderer_, layer_) == 0) {
      drawBase(same);
      SDL_SetRenderTarget(renderer_, previous);
      layer_commands_.assign(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(same));
      layerCount_ = same;
      layerVp_ = vp_;
      std::memcpy(layerBackground_, background_, 3);
      drawWhole(ow, oh);
      lastSame_ = same;
      return;
    }
  }
  lastSame_ = same;
  if (software_ && layerFits && layerCount_ > 0) {
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    const SDL_Rect area{vp_.x, vp_.y, vp_.w, vp_.h};
    SDL_RenderSetClipRect(renderer_, &area);
    for (size_t i = layerCount_; i < commands_.size(); ++i) drawCommand(commands_[i], false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  drawBase(commands_.size());
}

DrawStats SceneRenderer::render() {
  DrawStats stats;
  for (const Command& c : commands_) {
    switch (c.kind) {
      case Kind::Sprite: ++stats.sprites; break;
      case Kind::Image: ++stats.images; break;
      case Kind::Text:
      case Kind::CanvasText: ++stats.texts; break;
    }
    if (c.placeholder) ++stats.placeholders;
    stats.pixels += static_cast<double>(c.where.dst.w) * c.where.dst.h;
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Only the changed parts are drawn again over the last frame, where that frame is still on
  // the target: the software renderer's target keeps its pixels between frames, and nothing
  // else has drawn over them (a frame asked for with nothing changed means something did; what
  // draws over the scene, the fade into a new one or the debug overlay, calls invalidate()).
  const bool partly = software_ && shownValid_ && haveCamera_ && look_ != shownLook_ && ow == shownW_ &&
                      oh == shownH_ && sameViewport(vp_, shownVp_) &&
                      std::memcmp(background_, shownBackground_, 3) == 0 &&
                      findDamage();
  if (partly) {
    for (const SDL_Rect& r : damage_) {
      SDL_RenderSetClipRect(renderer_, &r);
      // Under an opaque picture that covers the whole area nothing shows: the drawing starts there.
      const size_t from = coveredFrom(r, commands_.size());
      if (from == kNone) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, background_[0], background_[1], background_[2], 255);
        SDL_RenderFillRect(renderer_, &r);
      }
      for (size_t i = from == kNone ? 0 : from; i < commands_.size(); ++i)
        if (intersects(commands_[i].bounds(), r)) drawCommand(commands_[i], false);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    partialFrames_ += 1;
  } else {
    drawWhole(ow, oh);
  }
  shown_ = commands_;
  shownLook_ = look_;
  shownValid_ = true;
  shownW_ = ow;
  shownH_ = oh;
  shownVp_ = vp_;
  std::memcpy(shownBackground_, background_, 3);
  texts_.endFrame();
  ++frame_;
  dropUnusedScaled();
  return stats;
}

DrawStats SceneRenderer::draw(Engine& engine, const GameViewport& vp) {
  prepare(engine, vp);
  return render();
}

void SceneRenderer::prepareSprite(const Camera& cam, const Item& item) {
  const auto& s = static_cast<const SpriteRenderer&>(*item.component);
  const Picture& pic = pictures_.get(s.sprite);
  if (!pic.texture) return;
  float w = 1, h = 1;  // a missing picture has no size of its own: one world unit
  if (!pic.missing && s.pixelsPerUnit > 0) {
    w = static_cast<float>(pic.width) / s.pixelsPerUnit;
    h = static_cast<float>(pic.height) / s.pixelsPerUnit;
  }
  const Quad q = quadFor(cam, s.gameObject(), w * s.scale.x, h * s.scale.y, screenPixelsPerUnit(cam, vp_));
  const Placement p = place(q, vp_, s.flipX, s.flipY);
  if (!p.ok) return;
  commands_.push_back({pic.texture, p, {channel(s.color.r), channel(s.color.g), channel(s.color.b), channel(s.color.a)},
                       pic.serial << 1, pic.missing, Kind::Sprite});
  commands_.back().owner = item.component;
}

void SceneRenderer::prepareText(const Camera& cam, const Item& item) {
  const auto& t = static_cast<const TextMesh&>(*item.component);
  const GameObject& o = t.gameObject();
  const float ppu = screenPixelsPerUnit(cam, vp_);
  const Vec3 up = o.rotation().rotate({0, o.lossyScale().y, 0});
  const FittedText fit = t.fitted([this](std::string_view line) { return texts_.measure(line); });
  // Rendered at the size it appears on screen, so letters stay sharp at any zoom.
  const int pixelSize = static_cast<int>(std::lround(fit.size * ppu * std::hypot(up.x, up.y)));
  const TextPicture& pic = texts_.get(fit.text, pixelSize);
  if (!pic.texture || pic.pixelSize < 1) return;
  // A capped size is drawn scaled up to the size it should have.
  const float unitsPerTexel = fit.size / static_cast<float>(pic.pixelSize);
  const Quad q = quadFor(cam, o, pic.width * unitsPerTexel, pic.height * unitsPerTexel, ppu);
  const Placement p = place(q, vp_, false, false);
  if (!p.ok) return;
  const uint64_t content = (std::hash<std::string>{}(fit.text) * 31 + static_cast<uint64_t>(pic.pixelSize)) | 1;
  commands_.push_back({pic.texture, p, {channel(t.color.r), channel(t.color.g), channel(t.color.b), channel(t.color.a)},
                       content, false, Kind::Text});
  commands_.back().owner = item.component;
}

void SceneRenderer::prepareImage(const Camera& cam, const Item& item) {
  const auto& image = static_cast<const UIImage&>(*item.component);
  const auto* element = image.getComponent<UIElement>();
  if (!element) return;
  Command c{};
  c.kind = Kind::Image;
  float srcW = 0, srcH = 0;
  const UISprite& cut = image.overrideSprite();
  if (!cut.empty()) {
    const StoredPicture& pic = *cut.picture;
    // Sprite cuts count rows from the bottom; textures from the top.
    const int x = std::clamp(cut.x, 0, pic.width), y = std::clamp(cut.y, 0, pic.height);
    const int w = std::clamp(cut.width, 0, pic.width - x), h = std::clamp(cut.height, 0, pic.height - y);
    if (w < 1 || h < 1) return;
    c.texture = stored_.get(cut.picture);
    c.cut = true;
    c.source = {x, pic.height - y - h, w, h};
    c.content = reinterpret_cast<uintptr_t>(cut.picture.get()) & ~uintptr_t{1};
    srcW = static_cast<float>(w);
    srcH = static_cast<float>(h);
  } else {
    const Picture& pic = pictures_.get(image.sprite);
    c.texture = pic.texture;
    c.placeholder = pic.missing;
    c.content = pic.serial << 1;
    srcW = static_cast<float>(pic.width);
    srcH = static_cast<float>(pic.height);
  }
  if (!c.texture) return;
  const float ppu = screenPixelsPerUnit(cam, vp_);
  ScreenBox box = screenBox(cam, element->worldRect(), ppu);
  if (image.preserveAspect && srcW > 0 && srcH > 0) {
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    const float k = std::min(w / srcW, h / srcH);
    const float fw = srcW * k, fh = srcH * k;
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    box = {cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2};
  }
  if (box.x1 - box.x0 < 1e-3f || box.y1 - box.y0 < 1e-3f) return;
  const Vec2 topLeft = toWindow(vp_, box.x0, box.y1);
  c.where = {{topLeft.x, topLeft.y, box.x1 - box.x0, box.y1 - box.y0}, 0, 0, true};
  for (int i = 0; i < 4; ++i) c.rgba[i] = rgbaOf(image.color, i);
  c.owner = item.component;
  commands_.push_back(c);
}

void SceneRenderer::prepareCanvasText(const Camera& cam, const Item& item) {
  const auto& t = static_cast<const UIText&>(*item.component);
  const auto* element = t.getComponent<UIElement>();
  if (!element) return;
  const float ppu = screenPixelsPerUnit(cam, vp_);
  const FittedText fit = t.fitted([this](std::string_view line) { return texts_.measure(line); });
  const float letter = fit.size * std::fabs(t.gameObject().lossyScale().y) * ppu;  // screen pixels
  const int pixelSize = static_cast<int>(std::lround(letter));
  const int anchor = static_cast<int>(t.alignment);
  const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
  const auto align = column == 0 ? LineAlign::Left : column == 2 ? LineAlign::Right : LineAlign::Center;
  const TextPicture& pic = texts_.get(fit.text, pixelSize, align);
  if (!pic.texture || pic.pixelSize < 1) return;
  const float k = letter / static_cast<float>(pic.pixelSize);  // a capped size is drawn scaled up
  const float w = pic.width * k, h = pic.height * k;
  const ScreenBox box = screenBox(cam, element->worldRect(), ppu);
  const float x0 = column == 0 ? box.x0 : column == 2 ? box.x1 - w : (box.x0 + box.x1 - w) / 2;
  const float top = row == 0 ? box.y1 : row == 2 ? box.y0 + h : (box.y0 + box.y1 + h) / 2;
  const Vec2 topLeft = toWindow(vp_, x0, top);
  Command c{};
  c.kind = Kind::CanvasText;
  c.texture = pic.texture;
  c.where = {{topLeft.x, topLeft.y, w, h}, 0, 0, true};
  for (int i = 0; i < 4; ++i) c.rgba[i] = rgbaOf(t.color, i);
  c.content = (std::hash<std::string>{}(fit.text) * 31 + static_cast<uint64_t>(pic.pixelSize) * 3 + column) | 1;
  c.owner = item.component;
  commands_.push_back(c);
}

}  // namespace sw::sdl
