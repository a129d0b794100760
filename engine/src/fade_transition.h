#pragma once
// A scene change through black: the outgoing scene shows while the black cover rises over the
// first half of the fade, the incoming one while it clears over the second half.

#include <cstdint>
#include <memory>

namespace stage {

class Scene;

class FadeTransition {
 public:
  FadeTransition(std::shared_ptr<Scene> outgoing, std::shared_ptr<Scene> incoming, double seconds);
  void advance(double dt) { elapsed_ += dt; }
  // Done in the first frame whose time reaches the end (1 microsecond tolerance).
  bool isDone() const;
  // The scene to draw under the cover.
  Scene* shownScene() const;
  // Alpha of the black cover, 0..255.
  std::uint8_t coverAlpha() const;
  Scene* outgoing() const { return outgoing_.get(); }
  Scene* incoming() const { return incoming_.get(); }
  const std::shared_ptr<Scene>& outgoingShared() const { return outgoing_; }
  std::shared_ptr<Scene> releaseOutgoing() { return std::move(outgoing_); }

 private:
  std::shared_ptr<Scene> outgoing_;
  std::shared_ptr<Scene> incoming_;
  double seconds_;
  double elapsed_ = 0;
};

}  // namespace stage
