#pragma once
// A game drawn by the scene renderer into a 640 x 360 software target (the game area fills
// it, 36 pixels per world unit with the fixture camera), and where a colour ended up.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "WindowTestSupport.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextCache.h"

namespace sw::sdl {

using sw::testing::Image;
using sw::testing::Rgb;

// A 640 x 360 software target: the game area fills it, 36 pixels per world unit.
class OffscreenScene {
 public:
  explicit OffscreenScene(const std::filesystem::path& art, int w = 640, int h = 360)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        pictures_(renderer_, [this](std::string_view l) { logs.emplace_back(l); }),
        texts_(renderer_, [this](std::string_view l) { logs.emplace_back(l); }),
        scene_(renderer_, pictures_, texts_, [this](std::string_view l) { logs.emplace_back(l); }) {
    pictures_.setFolder(art);
    cameraObject = &engine.createObject("Main Camera");
    cameraObject->setLocalPosition({0, 0, -10});
    camera = &engine.addComponent<Camera>(*cameraObject);
    camera->background = {0, 0, 0, 1};
  }
  ~OffscreenScene() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SpriteRenderer& sprite(const std::string& picture, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(picture, parent);
    o.setLocalPosition(at);
    auto& s = engine.addComponent<SpriteRenderer>(o);
    s.sprite = picture;
    return s;
  }
  DrawStats draw() { return scene_.draw(engine, fitViewport(surface_->w, surface_->h)); }
  SDL_Surface* surface() const { return surface_; }
  TextCache& texts() { return texts_; }
  PictureCache& pictures() { return pictures_; }
  SceneRenderer& renderer() { return scene_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

  Engine engine;
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  std::vector<std::string> logs;

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  PictureCache pictures_;
  TextCache texts_;
  SceneRenderer scene_;
};

// Bounds of the pixels close to `c`: {x0, y0, x1, y1} (exclusive end), or all -1 for none.
inline std::vector<int> boundsOf(const Image& img, Rgb c) {
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (sw::testing::near(img.at(x, y), c, 60)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
  if (x1 < 0) return {-1, -1, -1, -1};
  return {x0, y0, x1, y1};
}

}  // namespace sw::sdl
