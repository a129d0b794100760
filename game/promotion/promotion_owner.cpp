/*
 * Finds the client and the bridge through the stage's application, falling back to the
 * process-wide instances.
 */
#include "promotion/promotion_owner.h"

#include "promotion/promotion.h"
#include "promotion/root.h"
#include "stage/application.h"
#include "stage/stage.h"

namespace stablestyle {

namespace {

PromotionOwner* ownerOf(stage::Stage& stage) {
  // Null also when the bound application is not a PromotionOwner, so that case takes the fallback
  // too.
  return dynamic_cast<PromotionOwner*>(stage.application());
}

}  // namespace

Promotion& promotionOf(stage::Stage& stage) {
  PromotionOwner* owner = ownerOf(stage);
  return owner != nullptr ? owner->promotion() : *Promotion::instance();
}

Root& rootOf(stage::Stage& stage) {
  PromotionOwner* owner = ownerOf(stage);
  return owner != nullptr ? owner->root() : *Root::getInstance();
}

}  // namespace stablestyle
