#pragma once
// Pictures made at run time (downloaded and decoded), kept as pixels under a generated name
// so that the window can turn them into textures and draw them like any named picture.
//
// The store holds no picture alive by itself: whoever shows a picture keeps a shared hold
// (a UISprite), and the name reads as unknown once the last hold is gone. So a picture is
// freed as soon as nothing shows it, and nothing has to be removed by hand.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/PictureDecoder.h"

namespace sw {

struct StoredPicture {
  std::string name;  // "net:7": never a file stem of the art folder, which has no ':'
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, rows from the top
};

/// A sprite cut from a stored picture: a rectangle in picture pixels with the origin at the
/// picture's bottom-left corner (y up), and a pivot in 0..1 of that rectangle.
struct UISprite {
  std::shared_ptr<const StoredPicture> picture;
  int x = 0, y = 0, width = 0, height = 0;
  Vec2 pivot{0.5f, 0.5f};

  bool empty() const { return !picture; }
  const std::string& name() const;
};

/// A sprite of `width` x `height` pixels from the picture's origin corner, cut down to what
/// the picture has when it is smaller.
UISprite cutSprite(std::shared_ptr<const StoredPicture> picture, int width, int height, Vec2 pivot);

class Engine;

class PictureStore {
 public:
  /// The store of the game that `engine` runs, made on first use and kept with the engine
  /// (used from the main thread; guarded all the same).
  static PictureStore& instance(Engine& engine);

  /// Keeps the pixels under a new name.
  std::shared_ptr<const StoredPicture> add(DecodedPicture picture);
  /// The picture of that name while something still shows it; null otherwise.
  std::shared_ptr<const StoredPicture> find(std::string_view name) const;
  /// Pictures alive and their pixel bytes.
  size_t count() const;
  size_t bytes() const;

 private:
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::string, std::weak_ptr<const StoredPicture>> pictures_;
  uint64_t next_ = 1;
};

}  // namespace sw
