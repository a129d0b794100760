#include "promotion/downloaded_picture.h"

#include "stage/picture_file.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/texture_cache.h"

namespace stablestyle {

void showDownloadedPicture(stage::Stage& stage, stage::Sprite* sprite, const std::string& path) {
  if (path.empty() || !stage.assets().exists(path)) {
    stage.log().debug("downloaded picture not there, keeping the default: %s", path.c_str());
    return;
  }
  stage.textures().remove(path);
  // A file that is no whole picture (a cut PNG, an HTML page) leaves the sprite the scene file's
  // picture, so that it stays visible and tappable.
  auto picture = stage::endsLikeAWholePicture(path) ? stage.textures().get(path) : nullptr;
  if (!picture) {
    stage.log().warning("downloaded picture is no whole picture, keeping the default: %s",
                        path.c_str());
    return;
  }
  sprite->setTexture(std::move(picture));
}

}  // namespace stablestyle
