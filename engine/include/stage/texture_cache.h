#pragma once
// Shared pictures by name. removeAll drops the cache's references only: sprites still on
// screen keep theirs.
//
// Pictures are decoded once a run: besides the names it holds, the cache keeps the textures it
// made (with the pixels a renderer decoded into them) by resolved file, up to a budget of
// bytes (width x height x 4 a picture, kDefaultKeptBytes unless given), least recently asked
// for evicted first. After removeAll (or for another name of the same file) a picture whose
// file is unchanged on disk (same size, modification time and inode) is given back as it was,
// not read again; a file replaced since (a promotion download, a new snapshot) makes a new
// texture, decoded afresh.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "stage/file_stamp.h"

namespace stage {

class Assets;
class ImageDecoder;
class MissingLookups;
class Texture;

class TextureCache {
 public:
  // 128 MiB: every picture of the game's pack (about 80 MiB decoded) with room for the
  // downloaded and captured ones.
  static constexpr std::size_t kDefaultKeptBytes = std::size_t{128} << 20;

  TextureCache(Assets& assets, ImageDecoder& images, MissingLookups& missing,
               std::size_t keptBytes = kDefaultKeptBytes)
      : assets_(assets), images_(images), missing_(missing), budget_(keptBytes) {}
  // The picture `name`, loaded once; null (recorded as a missing "picture") when absent or
  // unreadable, null (recorded as "picture-too-large") when a side passes kMaxPictureSide.
  std::shared_ptr<const Texture> get(const std::string& name);
  // Forgets `name` so that the next get looks at its file again: a re-downloaded picture is
  // read afresh, an unchanged one given back as kept.
  void remove(const std::string& name);
  // Forgets every name; the kept pictures stay for the next get of an unchanged file.
  void removeAll();
  // Lets go of the texture kept for the file at `path` (as resolved), which was deleted: no
  // get could give it back, and it would hold its bytes of the budget until evicted.
  void forgetDeletedFile(const std::string& path) { forget(path); }
  std::size_t size() const { return cache_.size(); }
  // Called with each texture made afresh (not one given back as kept), before get returns it.
  void onTextureMade(std::function<void(const Texture&)> made) { made_ = std::move(made); }
  // Textures kept for reuse by file, and their bytes (at most the budget).
  std::size_t keptCount() const { return kept_.size(); }
  std::size_t keptBytes() const { return keptBytes_; }

 private:
  struct Kept {
    std::shared_ptr<const Texture> texture;
    FileStamp stamp;
    std::size_t bytes = 0;
    std::list<std::string>::iterator use;  // its place in uses_
  };
  std::shared_ptr<const Texture> reuse(const std::string& path, const FileStamp& stamp);
  void keep(const std::shared_ptr<const Texture>& texture, const FileStamp& stamp);
  void forget(const std::string& path);

  Assets& assets_;
  ImageDecoder& images_;
  MissingLookups& missing_;
  std::map<std::string, std::shared_ptr<const Texture>> cache_;
  std::map<std::string, Kept> kept_;  // by resolved path
  std::list<std::string> uses_;       // kept paths, least recently asked for first
  std::function<void(const Texture&)> made_;
  std::size_t budget_;
  std::size_t keptBytes_ = 0;
};

}  // namespace stage
