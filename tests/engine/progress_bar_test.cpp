// The progress bar: the part of its picture shown for a midpoint, change rate and percentage.

#include "stage/progress_bar.h"

#include <gtest/gtest.h>

#include "stage/draw_list.h"
#include "stage/sprite.h"
#include "support/headless_stage.h"

namespace {

using stage::Rect;
using stage::Vec2;

TEST(ProgressBar, ShowsTheShareOfThePictureThatGrowsFromTheMidpoint) {
  stagetest::HeadlessStage h;
  auto bar =
      stage::ProgressBar::create(stage::Sprite::create(h.stage(), "pictures/size-640x2.png"));
  // Fatal, because the rectangles below are worked out for a picture of exactly 640 by 2.
  ASSERT_EQ(bar->contentSize(), (stage::Size{640, 2}));
  struct Case {
    Vec2 midpoint, rate;
    float percentage;
    Rect shown;
  };
  // On an axis with rate 1 the shown length is the percentage of the full length, and the midpoint
  // divides what is left over. At 25 % with midpoint 1, 160 of 640 show and start at 1 * (640 -
  // 160) = 480; at 50 % with midpoint 0.5, 320 show and start at 160. An axis with rate 0 keeps
  // its full length.
  const Case cases[] = {
      {{0, 0.5f}, {1, 0}, 0, {{0, 0}, {0, 2}}},
      {{0, 0.5f}, {1, 0}, 50, {{0, 0}, {320, 2}}},
      {{0, 0.5f}, {1, 0}, 100, {{0, 0}, {640, 2}}},
      {{0, 0.5f}, {1, 0}, 150, {{0, 0}, {640, 2}}},  // clamped
      {{1, 0.5f}, {1, 0}, 25, {{480, 0}, {160, 2}}},
      {{0.5f, 0.5f}, {1, 0}, 50, {{160, 0}, {320, 2}}},
      {{0, 0}, {0, 1}, 50, {{0, 0}, {640, 1}}},
      {{0, 0}, {0, 0}, 0, {{0, 0}, {640, 2}}},  // nothing changes with the percentage
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << " rate " << c.rate.x << ","
                                    << c.rate.y << " at " << c.percentage);
    // One bar runs through all the rows, so each row sets all three values and inherits nothing
    // from the row before.
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    EXPECT_EQ(bar->shownRect(), c.shown);
  }
}

TEST(ProgressBar, DrawsTheShownPartWithMatchingTextureCoordinates) {
  stagetest::HeadlessStage h;
  auto bar =
      stage::ProgressBar::create(stage::Sprite::create(h.stage(), "pictures/size-640x2.png"));
  bar->setMidpoint({0, 0.5f});
  stage::DrawList list;
  // No percentage has been set yet, so this also fixes the starting value at 0.
  bar->draw(list, stage::Affine::identity(), {});
  EXPECT_TRUE(list.quads().empty()) << "nothing shows at 0 %";
  bar->setPercentage(25);
  // The list is not cleared after the first draw, so a count of one also confirms that the draw at
  // 0 % added nothing.
  bar->draw(list, stage::Affine::identity(), {});
  ASSERT_EQ(list.quads().size(), 1u);
  const stage::DrawQuad& q = list.quads()[0];
  // The texture part shrinks with the quad: 160 of 640 is 0.25. If it stayed at 1, the whole
  // picture would be squeezed into the shown part.
  EXPECT_EQ(q.uv, (Rect{{0, 0}, {0.25f, 1}}));
  EXPECT_EQ(q.corners[0], (Vec2{0, 0}));
  EXPECT_EQ(q.corners[2], (Vec2{160, 2}));
  EXPECT_EQ(q.texture, bar->sprite()->texture());
}

}  // namespace
