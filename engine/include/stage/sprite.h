#pragma once
// A node that shows one picture; its content size is the picture's size.

#include <memory>
#include <string>

#include "stage/node.h"

namespace stage {

class Texture;

class Sprite : public Node {
 public:
  // A sprite of the picture `name` (resolved through the asset search path). A missing picture
  // gives an empty sprite (size 0, draws nothing) and records the miss.
  static std::shared_ptr<Sprite> create(const std::string& name);
  static std::shared_ptr<Sprite> create();
  Sprite();

  // Replaces the picture; the content size follows it.
  void setTexture(const std::string& name);
  void setTexture(std::shared_ptr<const Texture> texture);
  const std::shared_ptr<const Texture>& texture() const { return texture_; }

  void draw(DrawList& out, const Affine& world, Color4 color) const override;

 private:
  std::shared_ptr<const Texture> texture_;
};

}  // namespace stage
