// The picture menu: placement of its items, which touches it claims, swallowing, the pressed
// picture, and the callback on a release over the item.

#include "stage/menu.h"

#include <gtest/gtest.h>

#include "stage/layer.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "support/headless_stage.h"

namespace {

using stage::TouchPhase;
using stage::Vec2;

constexpr const char* kPicture = "pictures/size-37x23.png";  // 37 x 23
constexpr const char* kPressed = "pictures/size-640x2.png";

class MenuTouch : public testing::Test {
 protected:
  // A menu at (0, 0) on a layer with one item at (100, 100): the item covers
  // (81.5, 88.5)-(118.5, 111.5) in layer points. A fixed listener below counts what passes.
  void SetUp() override {
    auto scene = stage::Scene::create();
    layer = stage::Layer::create();
    scene->addChild(layer);
    // The callback only counts, so a test can tell how often the item fired without looking at the
    // menu's state.
    item = stage::MenuItemImage::create(h.stage(), kPicture, kPressed,
                                        [this](stage::MenuItemImage*) { ++taps; });
    item->setPosition(100, 100);
    menu = stage::Menu::create(item);
    // A new menu sits at the design centre, so it is moved to the origin here. Item positions and
    // touch points then share the layer's coordinates.
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);
    h->runWithScene(scene);
    auto below = stage::EventListenerTouchOneByOne::create();
    // Returning false means this listener never claims a touch. It counts each began that reaches
    // it, so zero after a tap means the menu swallowed the touch.
    below->onTouchBegan = [this](stage::Touch*) {
      ++seenBelow;
      return false;
    };
    h->dispatcher().addEventListenerWithFixedPriority(below, 1);
  }
  // The stage's own check runs after each test of the fixture, including the one that removes the
  // menu inside its callback.
  void TearDown() override { EXPECT_EQ(h->validate(), ""); }
  void touch(std::initializer_list<std::pair<TouchPhase, Vec2>> events) {
    for (auto [phase, at] : events) h->touch(phase, 1, at);
  }
  void tap(Vec2 at) { touch({{TouchPhase::began, at}, {TouchPhase::ended, at}}); }

 public:  // for the case tables
  stagetest::HeadlessStage h;
  std::shared_ptr<stage::Layer> layer;
  std::shared_ptr<stage::MenuItemImage> item;
  std::shared_ptr<stage::Menu> menu;
  int taps = 0;
  int seenBelow = 0;
};

TEST_F(MenuTouch, ATapOnTheItemFiresItsCallbackAndIsSwallowed) {
  tap({100, 100});
  // The item reaches 100 + 37 / 2 = 118.5 to the right and 100 + 23 / 2 = 111.5 upwards, so this
  // point is half a point inside both. The tap at x = 120 below is 1.5 points outside.
  tap({118, 111});  // edges are inside
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(seenBelow, 0);
  tap({120, 100});
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(seenBelow, 1) << "a touch beside the item is not claimed";
}

TEST_F(MenuTouch, AReleaseAwayFromTheItemDoesNotFire) {
  touch({{TouchPhase::began, {100, 100}},
         {TouchPhase::moved, {300, 300}},
         {TouchPhase::ended, {300, 300}}});
  EXPECT_EQ(taps, 0);
  // The claim outlasts leaving the item: the touch goes away, returns and still fires, because the
  // place of the release decides.
  touch({{TouchPhase::began, {100, 100}},
         {TouchPhase::moved, {300, 300}},
         {TouchPhase::moved, {101, 101}},
         {TouchPhase::ended, {101, 101}}});
  EXPECT_EQ(taps, 1) << "back on the item before the release";
  // The point lies on the item, where an ended touch would fire, so the unchanged count shows that
  // a cancel is not a release.
  touch({{TouchPhase::began, {100, 100}}, {TouchPhase::cancelled, {100, 100}}});
  EXPECT_EQ(taps, 1);
}

TEST_F(MenuTouch, ThePressedPictureShowsWhileTheItemIsHeld) {
  touch({{TouchPhase::began, {100, 100}}});
  EXPECT_TRUE(item->selectedImage()->isVisible());
  EXPECT_FALSE(item->normalImage()->isVisible());
  touch({{TouchPhase::moved, {300, 300}}});
  EXPECT_FALSE(item->selectedImage()->isVisible());
  touch({{TouchPhase::moved, {100, 100}}, {TouchPhase::ended, {100, 100}}});
  EXPECT_FALSE(item->selectedImage()->isVisible());
  EXPECT_TRUE(item->normalImage()->isVisible());
}

TEST_F(MenuTouch, DisabledOrHiddenItemsAndMenusClaimNothing) {
  struct Case {
    const char* what;
    // A plain function pointer can't hold captures, so each row gets the fixture as an argument.
    void (*set)(MenuTouch&, bool);
  };
  const Case cases[] = {
      {"item disabled", [](MenuTouch& t, bool off) { t.item->setEnabled(!off); }},
      {"item hidden", [](MenuTouch& t, bool off) { t.item->setVisible(!off); }},
      {"menu disabled", [](MenuTouch& t, bool off) { t.menu->setEnabled(!off); }},
      {"menu hidden", [](MenuTouch& t, bool off) { t.menu->setVisible(!off); }},
      {"layer hidden", [](MenuTouch& t, bool off) { t.layer->setVisible(!off); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture serves all rows, so the counts start again for each.
    taps = seenBelow = 0;
    c.set(*this, true);
    tap({100, 100});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(seenBelow, 1);
    // Undoing the change must bring the tap back at once, and it gives the next row a working menu
    // to start from.
    c.set(*this, false);
    tap({100, 100});
    EXPECT_EQ(taps, 1);
  }
}

TEST_F(MenuTouch, ACallbackMayRemoveTheMenu) {
  item->setCallback([this](stage::MenuItemImage*) {
    ++taps;
    // This drops the tree's hold on the menu, and the resets drop the fixture's, so menu and item
    // may be destroyed while their touch is still being handled.
    menu->removeFromParent();
    menu.reset();
    item.reset();
  });
  tap({100, 100});
  EXPECT_EQ(taps, 1);
  tap({100, 100});
  EXPECT_EQ(taps, 1);
  // Only the second tap got through: the first was swallowed although its callback removed the
  // menu.
  EXPECT_EQ(seenBelow, 1);
}

TEST(MenuPlacement, AMenuStartsAtTheDesignCentreAndItsItemsCountFromThere) {
  stagetest::HeadlessStage h;
  auto item = stage::MenuItemImage::create(h.stage(), kPicture, kPicture, nullptr);
  auto menu = stage::Menu::create(item);
  EXPECT_EQ(menu->position(), (Vec2{480, 320}));
  EXPECT_EQ(item->contentSize(), (stage::Size{37, 23}));
  // The item was never given a position, so its middle, (37 / 2, 23 / 2), lands on the menu's own
  // position.
  EXPECT_EQ(item->convertToWorldSpace({18.5f, 11.5f}), (Vec2{480, 320}));
}

}  // namespace
