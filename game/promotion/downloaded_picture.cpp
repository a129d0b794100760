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
  sprite->setTexture(stage.textures().get(path));
}

}  // namespace stablestyle
