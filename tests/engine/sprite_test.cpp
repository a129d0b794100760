// Sprites: size from the picture, centred anchor, missing pictures, replacement, and the quad
// they draw.

#include "stage/sprite.h"

#include <gtest/gtest.h>

#include "stage/draw_list.h"
#include "stage/scene.h"
#include "stage/texture.h"
#include "support/headless_stage.h"

namespace {

// The real size of each picture is in its name, and the numbers expected below are derived from
// it.
constexpr const char* kSmall = "pictures/size-37x23.png";
constexpr const char* kWide = "pictures/size-640x2.png";

TEST(Sprite, TakesItsSizeFromThePictureAndIsCentredOnItsPosition) {
  stagetest::HeadlessStage h;
  auto s = stage::Sprite::create(h.stage(), kSmall);
  ASSERT_TRUE(s && s->texture());
  EXPECT_EQ(s->contentSize(), (stage::Size{37, 23}));
  s->setPosition(100, 100);
  // Half the size is taken off the position: 100 - 37 / 2 = 81.5 and 100 - 23 / 2 = 88.5.
  EXPECT_EQ(s->boundingBox(), (stage::Rect{{81.5f, 88.5f}, {37, 23}}));
  EXPECT_TRUE(h->missing().entries().empty());
}

TEST(Sprite, AMissingPictureGivesAnEmptyRecordedSprite) {
  stagetest::HeadlessStage h;
  auto s = stage::Sprite::create(h.stage(), "pictures/none.png");
  // The sprite exists even without its picture, so a caller gets an object it can place and draw.
  ASSERT_TRUE(s);
  EXPECT_EQ(s->texture(), nullptr);
  EXPECT_EQ(s->contentSize(), (stage::Size{0, 0}));
  stage::DrawList list;
  // Drawing with a null texture must neither crash nor add a quad.
  s->draw(list, stage::Affine::identity(), {});
  EXPECT_TRUE(list.quads().empty());
  ASSERT_EQ(h->missing().entries().size(), 1u);
  EXPECT_EQ(h->missing().entries()[0].first, "picture");
}

TEST(Sprite, ReplacingThePictureResizesTheSprite) {
  stagetest::HeadlessStage h;
  auto s = stage::Sprite::create(h.stage(), kSmall);
  s->setPosition(0, 0);
  s->setTexture(kWide);
  EXPECT_EQ(s->contentSize(), (stage::Size{640, 2}));
  // The anchor stays at the centre and follows the new size: -640 / 2 = -320 and -2 / 2 = -1. An
  // offset kept from the old picture would give -18.5 and -11.5.
  EXPECT_EQ(s->boundingBox(), (stage::Rect{{-320, -1}, {640, 2}}));
}

TEST(Sprite, DrawsItsPictureThroughTheWorldTransform) {
  stagetest::HeadlessStage h;
  auto scene = stage::Scene::create();
  auto holder = stage::Node::create();
  holder->setPosition(100, 0);
  auto s = stage::Sprite::create(h.stage(), kSmall);
  s->setPosition(50, 50);
  holder->addChild(s);
  scene->addChild(holder);
  h->runWithScene(scene);

  stage::DrawList list;
  h->collectDrawList(list);
  ASSERT_EQ(list.quads().size(), 1u);
  const stage::DrawQuad& q = list.quads()[0];
  EXPECT_EQ(q.texture, s->texture());
  // The holder at (100, 0) and the sprite at (50, 50) put the centre at (150, 50). Half of 37 by
  // 23 is taken off for this corner and added for the opposite one, giving (168.5, 61.5).
  EXPECT_EQ(q.corners[0], (stage::Vec2{131.5f, 38.5f}));
  EXPECT_EQ(q.corners[2], (stage::Vec2{168.5f, 61.5f}));
  EXPECT_TRUE(q.axisAligned);

  s->setRotation(30);
  // Emptied so that index 0 below cannot be the unrotated quad from the first pass.
  list.clear();
  h->collectDrawList(list);
  EXPECT_FALSE(list.quads()[0].axisAligned);
}

TEST(Sprite, KeepsItsPictureWhenTheCacheDropsEverything) {
  stagetest::HeadlessStage h;
  auto s = stage::Sprite::create(h.stage(), kSmall);
  // A weak pointer, so the test does not itself keep the texture alive. If it has not expired
  // after the cache is emptied, something other than the cache owns it, and here that is the
  // sprite.
  std::weak_ptr<const stage::Texture> picture = s->texture();
  h->textures().removeAll();
  EXPECT_FALSE(picture.expired());
  EXPECT_EQ(s->contentSize(), (stage::Size{37, 23}));
}

}  // namespace
