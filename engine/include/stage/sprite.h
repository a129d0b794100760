#pragma once
// A node that shows one picture; its content size is the picture's size.

#include <memory>
#include <string>

#include "stage/node.h"

namespace stage {

class Texture;

class Sprite : public Node {
 public:
  // A sprite of `stage` showing the picture `name` from its texture cache (resolved through
  // the asset search path). A missing picture gives an empty sprite (size 0, draws nothing)
  // and records the miss.
  static std::shared_ptr<Sprite> create(Stage& stage, const std::string& name);
  // An empty sprite; it takes the stage of the parent it is added to.
  static std::shared_ptr<Sprite> create();
  Sprite();

  // Replaces the picture from the texture cache of the sprite's stage (findStage); without a
  // stage the sprite is left empty. The content size follows the picture.
  void setTexture(const std::string& name);
  void setTexture(std::shared_ptr<const Texture> texture);
  const std::shared_ptr<const Texture>& texture() const { return texture_; }

  void draw(DrawList& out, const Affine& world, Color4 color) const override;

 private:
  std::shared_ptr<const Texture> texture_;
};

}  // namespace stage
