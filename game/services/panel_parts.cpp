/*
 * Builds a named, placed sprite and hands it to the parent; the returned pointer is non-owning and
 * good while the parent keeps it.
 */
#include "services/panel_parts.h"

#include "stage/sprite.h"

namespace stablestyle {

stage::Sprite* addNamedSprite(stage::Stage& stage, stage::Node* parent, const char* picture,
                              const std::string& name, stage::Vec2 position, int z) {
  auto sprite = stage::Sprite::create(stage, picture);
  sprite->setName(name);
  sprite->setPosition(position);
  parent->addChild(sprite, z);
  return sprite.get();
}

}  // namespace stablestyle
