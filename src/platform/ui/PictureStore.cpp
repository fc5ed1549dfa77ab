/*
 * Keeps decoded pictures findable by generated name through weak references, while the sprites cut
 * from them hold the shared ones. add() names and registers a picture, find() turns a name back
 * into a shared hold, and dead entries are dropped along the way. One mutex guards the map and the
 * name counter.
 */
#include "platform/ui/PictureStore.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace sw {

// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& UISprite::name() const {
  static const std::string none;
  return picture ? picture->name : none;
}

UISprite cutSprite(std::shared_ptr<const StoredPicture> picture, int width, int height, Vec2 pivot) {
  UISprite s;
  if (!picture) return s;
  // Asking for 300 pixels of a 256 pixel wide picture gives 256; a negative size gives 0. The
  // picture is read here, before it is moved into the sprite below.
  s.width = std::clamp(width, 0, picture->width);
  s.height = std::clamp(height, 0, picture->height);
  s.pivot = pivot;
  s.picture = std::move(picture);
  return s;
}

PictureStore& PictureStore::instance(Engine& engine) { return engine.services().state.get<PictureStore>(); }

std::shared_ptr<const StoredPicture> PictureStore::add(DecodedPicture picture) {
  auto p = std::make_shared<StoredPicture>();
  p->width = picture.width;
  p->height = picture.height;
  p->rgba = std::move(picture.rgba);
  std::lock_guard lock(mutex_);
  // Sweeping on each add keeps names of freed pictures from piling up when nobody looks them up
  // again.
  std::erase_if(pictures_, [](const auto& kv) { return kv.second.expired(); });
  p->name = "net:" + std::to_string(next_++);
  pictures_[p->name] = p;
  return p;
}

std::shared_ptr<const StoredPicture> PictureStore::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = pictures_.find(std::string(name));
  if (it == pictures_.end()) return nullptr;
  // lock() tests and takes the hold in one step, so the picture cannot vanish between the two.
  auto p = it->second.lock();
  if (!p) pictures_.erase(it);
  return p;
}

size_t PictureStore::count() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& [name, w] : pictures_)
    if (!w.expired()) ++n;
  return n;
}

size_t PictureStore::bytes() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& [name, w] : pictures_)
    if (auto p = w.lock()) n += p->rgba.size();
  return n;
}

}  // namespace sw
