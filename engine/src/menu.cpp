// Picture menu items and the menu's own touch listener: one-at-a-time and swallowing, bound to
// the menu, registered while the menu is on the stage.

#include "stage/menu.h"

#include "stage/event_listener.h"
#include "stage/sprite.h"
#include "stage/stage.h"

namespace stage {

namespace {

// The node and every ancestor are visible.
bool shown(const Node* node) {
  for (; node; node = node->parent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// `item` is still one of `menu`'s children (compared by address: it may be gone).
bool holds(const Node& menu, const MenuItemImage* item) {
  for (const auto& c : menu.children()) {
    if (c.get() == item) return true;
  }
  return false;
}

}  // namespace

// --- MenuItemImage ------------------------------------------------------------------------

std::shared_ptr<MenuItemImage> MenuItemImage::create(Stage& stage, const std::string& normal,
                                                     const std::string& selected,
                                                     Callback callback) {
  auto item = std::make_shared<MenuItemImage>();
  if (!item->init()) return nullptr;
  item->setStage(&stage);
  item->setNormalImage(normal);
  if (!selected.empty()) item->setSelectedImage(selected);
  item->callback_ = std::move(callback);
  return item;
}

MenuItemImage::MenuItemImage() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItemImage::placeImage(const std::shared_ptr<Sprite>& s) {
  s->setAnchorPoint({0, 0});
  s->setPosition(0, 0);
  addChild(s);
}

void MenuItemImage::setNormalImage(const std::string& picture) {
  if (normal_) {
    normal_->setTexture(picture);
  } else {
    normal_ = Sprite::create();
    placeImage(normal_);  // the picture comes from the item's stage
    normal_->setTexture(picture);
  }
  setContentSize(normal_->contentSize());
}

void MenuItemImage::setSelectedImage(const std::string& picture) {
  if (selected_) {
    selected_->setTexture(picture);
    return;
  }
  selected_ = Sprite::create();
  selected_->setVisible(false);
  placeImage(selected_);
  selected_->setTexture(picture);
}

void MenuItemImage::selected() {
  if (!selected_) return;
  selected_->setVisible(true);
  if (normal_) normal_->setVisible(false);
}

void MenuItemImage::unselected() {
  if (selected_) selected_->setVisible(false);
  if (normal_) normal_->setVisible(true);
}

void MenuItemImage::activate() {
  if (!enabled_ || !callback_) return;
  auto keep = weak_from_this().lock();  // the callback may remove the item
  Callback cb = callback_;
  cb(this);
}

// --- Menu ---------------------------------------------------------------------------------

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItemImage>> items) {
  auto menu = std::make_shared<Menu>();
  if (!menu->init()) return nullptr;
  for (auto& item : items) menu->addChild(std::move(item));
  return menu;
}

std::shared_ptr<Menu> Menu::create(std::shared_ptr<MenuItemImage> item) {
  return create(std::vector<std::shared_ptr<MenuItemImage>>{std::move(item)});
}

// Origin at the design centre, items in menu space: a menu placed at (0, 0) puts an item's
// position in its parent's space.
Menu::Menu() {
  setAnchorPoint({0, 0});
  setContentSize({960, 640});
  setPosition(480, 320);
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
  const Vec2 local = convertToNodeSpace(world);
  const auto& order = sortedChildren();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* item = dynamic_cast<MenuItemImage*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->boundingBox().contains(local)) {
      return item;
    }
  }
  return nullptr;
}

void Menu::onEnter() {
  Node::onEnter();
  Stage* stage = findStage();
  if (!stage) return;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* t) {
    if (!enabled_ || !shown(this)) return false;
    selectedItem_ = itemAt(t->location);
    if (selectedItem_) selectedItem_->selected();
    return selectedItem_ != nullptr;
  };
  listener_->onTouchMoved = [this](Touch* t) {
    if (!holds(*this, selectedItem_)) return;
    if (itemAt(t->location) == selectedItem_) {
      selectedItem_->selected();
    } else {
      selectedItem_->unselected();
    }
  };
  listener_->onTouchEnded = [this](Touch* t) {
    MenuItemImage* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!holds(*this, item)) return;
    item->unselected();
    if (itemAt(t->location) == item) item->activate();  // may remove this menu: last step
  };
  listener_->onTouchCancelled = [this](Touch*) {
    if (holds(*this, selectedItem_)) selectedItem_->unselected();
    selectedItem_ = nullptr;
  };
  stage->dispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
  Stage* stage = findStage();
  if (listener_ && stage) stage->dispatcher().removeEventListener(listener_.get());
  listener_.reset();
  selectedItem_ = nullptr;
  Node::onExit();
}

}  // namespace stage
