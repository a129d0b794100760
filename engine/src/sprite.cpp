// A node showing one picture from its stage's texture cache.

#include "stage/sprite.h"

#include "stage/draw_list.h"
#include "stage/stage.h"
#include "stage/texture.h"

namespace stage {

std::shared_ptr<Sprite> Sprite::create(Stage& stage, const std::string& name) {
  auto sprite = create();
  if (!sprite) return nullptr;
  sprite->setStage(&stage);
  sprite->setTexture(name);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::create() {
  auto sprite = std::make_shared<Sprite>();
  return sprite->init() ? sprite : nullptr;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& name) {
  // Without a stage there is no cache to ask (nor a record to write): the sprite stays empty.
  Stage* stage = findStage();
  setTexture(stage ? stage->textures().get(name) : nullptr);
}

void Sprite::setTexture(std::shared_ptr<const Texture> texture) {
  texture_ = std::move(texture);
  setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(DrawList& out, const Affine& world, Color4 color) const {
  if (texture_) out.addTextured(texture_, {{0, 0}, contentSize()}, world, color);
}

}  // namespace stage
