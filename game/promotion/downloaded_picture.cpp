#include "promotion/downloaded_picture.h"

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
  // A complete file that is no picture (a cut PNG, an HTML page) is recorded as a missing
  // picture; the sprite keeps the scene file's, so it stays visible and tappable.
  auto picture = stage.textures().get(path);
  if (!picture) {
    stage.log().warning("downloaded picture does not decode, keeping the default: %s",
                        path.c_str());
    return;
  }
  sprite->setTexture(std::move(picture));
}

}  // namespace stablestyle
