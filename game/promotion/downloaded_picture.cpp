#include "promotion/downloaded_picture.h"

#include "stage/sprite.h"
#include "stage/stage.h"

namespace stablestyle {

void showDownloadedPicture(stage::Sprite* sprite, const std::string& path) {
  stage::Stage& stage = stage::Stage::current();
  if (path.empty() || !stage.assets().exists(path)) {
    stage.log().debug("downloaded picture not there, keeping the default: %s", path.c_str());
    return;
  }
  stage.textures().remove(path);
  sprite->setTexture(path);
}

}  // namespace stablestyle
