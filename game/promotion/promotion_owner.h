#pragma once
// Who owns a stage's promotion client and host bridge: the game's application bound to the
// stage (stage::Stage::bindApplication). The promotion screens and the shell reach them through
// the stage they run on, so two stages, each with its application, keep their own feeds,
// requests and host calls.

namespace stage {
class Stage;
}

namespace stablestyle {

class Promotion;
class Root;

class PromotionOwner {
 public:
  virtual ~PromotionOwner() = default;
  virtual Promotion& promotion() = 0;
  virtual Root& root() = 0;
};

// The promotion client and the host bridge of the application bound to `stage`; those of the
// application made last (Promotion::instance(), Root::getInstance()) when none is bound.
Promotion& promotionOf(stage::Stage& stage);
Root& rootOf(stage::Stage& stage);

}  // namespace stablestyle
