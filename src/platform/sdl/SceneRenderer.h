#pragma once
// Draws the engine's scene through the main orthographic camera: the camera's background in
// the game area, darker bars around it, then every visible sprite, text mesh and canvas
// element (UIImage, UIText) by sorting order (ascending; a canvas element has its canvas's),
// then depth (farther first: larger z), then scene order (later children on top).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

#include "platform/sdl/StoredTextures.h"
#include "platform/sdl/Viewport.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace sw {
class Engine;
class Component;
class Camera;
}  // namespace sw

namespace sw::sdl {

class PictureCache;
class TextCache;

struct DrawStats {
  int sprites = 0;
  int texts = 0;   // text meshes and canvas texts
  int images = 0;  // canvas images
  int placeholders = 0;
  double pixels = 0;  // drawn area, overdraw included
};

class SceneRenderer {
 public:
  /// `log` reports run-time pictures that cannot become textures.
  SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextCache& texts, StoredTextures::LogFn log = {});
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  /// Works out what the frame shows, loading pictures and texts it needs, without drawing.
  /// After a scene change it first frees the pictures no object names any more (sprites and
  /// canvas images, shown or not), so a long session holds one scene's pictures, not all.
  /// Publishes `vp` as the game's screen first, so the camera maps world points into this
  /// game area. Returns a fingerprint of the frame: two equal ones draw the same picture.
  uint64_t prepare(Engine& engine, const GameViewport& vp);
  /// Draws what the last prepare() found into the renderer's target (not presented).
  DrawStats render();
  /// prepare() then render().
  DrawStats draw(Engine& engine, const GameViewport& vp);
  /// Drops the textures of run-time pictures (the renderer lost its textures).
  void clearTextures();
  /// Something else drew over the last frame: the next render() draws the whole frame.
  /// (On the software renderer a frame otherwise draws again only what changed.)
  void invalidate();
  /// Frames drawn in part since the renderer was made.
  uint64_t partialFrames() const { return partialFrames_; }
  /// Pictures kept at the size they are drawn at (software renderer only).
  int scaledTextureCount() const { return static_cast<int>(scaled_.size()); }
  /// Textures of run-time pictures currently kept.
  int storedTextureCount() const { return stored_.size(); }
  /// Pictures freed since the renderer was made, at scene changes (see prepare()).
  int releasedPictures() const { return released_; }

 private:
  enum class Kind : uint8_t { Sprite, Text, Image, CanvasText };
  struct Item {
    const Component* component;
    int order;
    float z;
    uint32_t seq;
    Kind kind;
  };
  struct Command;
  void collect(Engine& engine);
  void releaseUnused(Engine& engine);
  void prepareSprite(const Camera& cam, const Item& item);
  void prepareText(const Camera& cam, const Item& item);
  void prepareImage(const Camera& cam, const Item& item);
  void prepareCanvasText(const Camera& cam, const Item& item);

  // A picture drawn scaled, kept at its size on screen: SDL's software renderer would
  // otherwise scale it into a scratch surface, made and freed again on every frame.
  struct ScaledKey {
    SDL_Texture* texture;
    uint64_t content;
    SDL_Rect source;
    int w, h;
    friend bool operator==(const ScaledKey& a, const ScaledKey& b) {
      return a.texture == b.texture && a.content == b.content && a.source.x == b.source.x && a.source.y == b.source.y &&
             a.source.w == b.source.w && a.source.h == b.source.h && a.w == b.w && a.h == b.h;
    }
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    // Entries of size 0 x 0 tell what the picture holds:
    bool flat = false;    // one colour throughout: drawn as a fill
    bool opaque = false;  // no transparent pixel: copied without blending
    uint8_t colour[4] = {};
    uint64_t usedFrame = 0;
    SDL_Rect part{};  // of `texture`, what is drawn
    int64_t pixels = 0;  // of `texture`, counted in scaledPixels_
  };
  SDL_Texture* scratch_ = nullptr;  // one picture scaled this frame, not kept
  int scratchW_ = 0, scratchH_ = 0;
  Scaled scratchEntry_;
  /// The picture of `c` at w x h, kept, or scaled into the scratch texture; null: draw it as
  /// it is. Dry: only whether it would be.
  const Scaled* scaled(const Command& c, int w, int h, bool dry);
  const Scaled* inScratch(const Command& c, int w, int h, bool dry);
  Scaled& probe(const Command& c);
  /// The picture of `c` at its own size in the targets' format (kept in its probe entry), so
  /// that scaling it every frame does not convert it into a fresh buffer every time; null when
  /// it is in that format already, or the copy is not to be had.
  SDL_Texture* inTargetFormat(const Command& c);
  enum class Drawn { Exact, Approximate };
  /// Draws one command (dry: only says how it would be drawn).
  Drawn drawCommand(const Command& c, bool dry);
  /// Fills damage_ with what changed since the frame on the target; false when the whole
  /// frame must be drawn.
  bool findDamage();
  static constexpr size_t kNone = ~size_t{0};
  /// The last of the first `upTo` commands that hides all of `r` (an opaque picture drawn
  /// as a plain copy over it), or kNone.
  size_t coveredFrom(const SDL_Rect& r, size_t upTo);
  /// Bars, background and the first `upTo` commands.
  void drawBase(size_t upTo);
  /// The whole frame, from the kept bottom layer when it still holds.
  void drawWhole(int ow, int oh);
  // The bottom of the frame kept as one picture (software renderer): the frame's bars,
  // background and its first layerCount_ commands, as layer_commands_ were.
  SDL_Texture* layer_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  std::vector<Command> layer_commands_;
  size_t layerCount_ = 0;
  GameViewport layerVp_{};
  uint8_t layerBackground_[3] = {};
  size_t lastSame_ = 0;
  // The frame on the target, as drawn by the last render().
  std::vector<Command> shown_;
  uint64_t look_ = 0, shownLook_ = 0;
  bool shownValid_ = false;
  int shownW_ = 0, shownH_ = 0;
  GameViewport shownVp_{};
  uint8_t shownBackground_[3] = {};
  uint64_t partialFrames_ = 0;
  std::vector<SDL_Rect> damage_;
  std::unordered_map<const Component*, size_t> shownAt_;
  std::vector<char> matched_;
  void dropUnusedScaled();
  static constexpr uint64_t kKeepFrames = 120;  // a kept scaled picture unused this long goes
  // The kept scaled pictures' budget, in screens' worth of pixels: room for every size of a
  // looping scale animation of a large picture (about 40 sizes of 120,000 pixels).
  static constexpr int64_t kKeptScreens = 4;

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  int64_t scaledPixels_ = 0;  // in the kept scaled textures
  std::unordered_map<ScaledKey, uint64_t, ScaledKeyHash> asked_;  // sizes not kept yet: the frame last asked
  uint64_t frame_ = 0;
  PictureCache& pictures_;
  TextCache& texts_;
  StoredTextures stored_;
  // Kept between frames, so a frame allocates nothing once the scene has been seen.
  std::vector<Item> items_;
  std::vector<Command> commands_;
  std::vector<const std::string*> unseen_;  // picture names not loaded yet
  GameViewport vp_;
  uint8_t background_[3] = {};
  bool haveCamera_ = false;
  std::string sceneName_;  // the scene the kept pictures were loaded for
  int sceneIndex_ = -2;
  int released_ = 0;
};

/// The darker tint of the camera's background used for letterbox and pillarbox bars.
void barColour(float r, float g, float b, uint8_t out[3]);

}  // namespace sw::sdl
