#pragma once
// A picture menu item and the menu that holds it. The menu has its own one-at-a-time,
// swallowing touch listener: it claims a began on an enabled, visible item and fires the
// item's callback on ended if the touch is still on it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/node.h"

namespace stage {

class Sprite;
class EventListenerTouchOneByOne;

class MenuItemImage : public Node {
 public:
  using Callback = std::function<void(MenuItemImage*)>;
  // Normal and pressed pictures of `stage` (the pressed one shows while a touch holds the item).
  static std::shared_ptr<MenuItemImage> create(Stage& stage, const std::string& normal,
                                               const std::string& selected, Callback callback);
  MenuItemImage();
  void setNormalImage(const std::string& picture);
  void setSelectedImage(const std::string& picture);
  Sprite* normalImage() const { return normal_.get(); }
  Sprite* selectedImage() const { return selected_.get(); }
  void setCallback(Callback cb) { callback_ = std::move(cb); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  void selected();
  void unselected();
  void activate();

 private:
  void placeImage(const std::shared_ptr<Sprite>& s);
  std::shared_ptr<Sprite> normal_, selected_;
  Callback callback_;
  bool enabled_ = true;
};

class Menu : public Node {
 public:
  // A menu at the centre of the design area holding the given items.
  static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItemImage>> items);
  static std::shared_ptr<Menu> create(std::shared_ptr<MenuItemImage> item);
  Menu();
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  void onEnter() override;
  void onExit() override;

 private:
  MenuItemImage* itemAt(Vec2 world) const;
  bool enabled_ = true;
  MenuItemImage* selectedItem_ = nullptr;
  std::shared_ptr<EventListenerTouchOneByOne> listener_;
};

}  // namespace stage
