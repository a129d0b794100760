// Shared pictures by name; the size comes from the image decoder, pixels are the renderer's. A
// picture larger than a texture can be is refused before anything decodes it.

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
  return texture;
}

void TextureCache::remove(const std::string& name) { cache_.erase(name); }

void TextureCache::removeAll() { cache_.clear(); }

}  // namespace stage
