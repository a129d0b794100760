#pragma once
// Shared pictures by name. removeAll drops the cache's references only: sprites still on
// screen keep theirs.

#include <map>
#include <memory>
#include <string>

namespace stage {

class Assets;
class ImageDecoder;
class MissingLookups;
class Texture;

class TextureCache {
 public:
  TextureCache(Assets& assets, ImageDecoder& images, MissingLookups& missing)
      : assets_(assets), images_(images), missing_(missing) {}
  // The picture `name`, loaded once; null (recorded as a missing "picture") when absent or
  // unreadable, null (recorded as "picture-too-large") when a side passes kMaxPictureSide.
  std::shared_ptr<const Texture> get(const std::string& name);
  // Forgets `name` so that the next get reads the file again (a re-downloaded picture).
  void remove(const std::string& name);
  void removeAll();
  std::size_t size() const { return cache_.size(); }

 private:
  Assets& assets_;
  ImageDecoder& images_;
  MissingLookups& missing_;
  std::map<std::string, std::shared_ptr<const Texture>> cache_;
};

}  // namespace stage
