// Shared pictures by name; the size comes from the image decoder, pixels are the renderer's. A
// picture larger than a texture can be is refused before anything decodes it. Textures made
// are kept by file within a byte budget, so a scene entered again finds its pictures decoded.

#include "stage/texture_cache.h"

#include "stage/assets.h"
#include "stage/missing.h"
#include "stage/picture_file.h"
#include "stage/ports.h"
#include "stage/texture.h"

namespace stage {

std::shared_ptr<const Texture> TextureCache::get(const std::string& name) {
  if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
  const auto path = assets_.resolve(name);
  const std::optional<FileStamp> stamp = path ? FileStamp::of(*path) : std::nullopt;
  if (stamp) {
    if (auto texture = reuse(*path, *stamp)) {
      cache_.emplace(name, texture);
      return texture;
    }
  }
  const auto size = path ? images_.size(*path) : std::nullopt;
  if (!size) {
    missing_.record("picture", name);
    return nullptr;
  }
  if (!fitsInATexture(*size)) {
    missing_.record("picture-too-large", name);
    return nullptr;
  }
  auto texture = std::make_shared<const Texture>(name, *path, *size);
  cache_.emplace(name, texture);
  if (stamp) keep(texture, *stamp);
  if (made_) made_(*texture);
  return texture;
}

void TextureCache::remove(const std::string& name) { cache_.erase(name); }

void TextureCache::removeAll() { cache_.clear(); }

// The kept texture of `path` when its file is the one it was made from; a changed file's
// texture is forgotten.
std::shared_ptr<const Texture> TextureCache::reuse(const std::string& path,
                                                   const FileStamp& stamp) {
  const auto it = kept_.find(path);
  if (it == kept_.end()) return nullptr;
  if (!(it->second.stamp == stamp)) {
    forget(path);
    return nullptr;
  }
  uses_.splice(uses_.end(), uses_, it->second.use);
  return it->second.texture;
}

void TextureCache::keep(const std::shared_ptr<const Texture>& texture, const FileStamp& stamp) {
  const std::string& path = texture->path();
  forget(path);
  const std::size_t bytes = static_cast<std::size_t>(texture->size().width) *
                            static_cast<std::size_t>(texture->size().height) * 4;
  if (bytes > budget_) return;
  while (keptBytes_ + bytes > budget_) {
    const std::string oldest = uses_.front();
    forget(oldest);
  }
  const auto use = uses_.insert(uses_.end(), path);
  kept_.emplace(path, Kept{texture, stamp, bytes, use});
  keptBytes_ += bytes;
}

void TextureCache::forget(const std::string& path) {
  const auto it = kept_.find(path);
  if (it == kept_.end()) return;
  keptBytes_ -= it->second.bytes;
  uses_.erase(it->second.use);
  kept_.erase(it);
}

}  // namespace stage
