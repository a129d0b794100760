// The hit test of a point in a box: edges inside, a box without area holding nothing.

#include "stage/geometry.h"

#include <gtest/gtest.h>

#include "stage/node.h"

namespace {

using stage::Rect;
using stage::Vec2;

TEST(Geometry, ABoxHoldsItsEdgesButABoxWithoutAreaHoldsNothing) {
  struct Case {
    const char* what;
    Rect box;
    Vec2 point;
    bool inside;
  };
  const Case cases[] = {
      {"inside", {{10, 20}, {30, 40}}, {25, 40}, true},
      {"on the left edge", {{10, 20}, {30, 40}}, {10, 40}, true},
      {"on the top right corner", {{10, 20}, {30, 40}}, {40, 60}, true},
      {"just outside", {{10, 20}, {30, 40}}, {40.01f, 40}, false},
      {"a point box at its point", {{120, 30}, {0, 0}}, {120, 30}, false},
      {"a line box on its line", {{10, 20}, {0, 40}}, {10, 30}, false},
      {"a flat box on its line", {{10, 20}, {30, 0}}, {20, 20}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.box.contains(c.point), c.inside) << c.what;
}

// A node scaled to 0 keeps its position as a box without area: no tap lands on it.
TEST(Geometry, ANodeScaledToZeroIsHitByNothing) {
  auto node = stage::Node::create();
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(120, 30);
  EXPECT_TRUE(node->boundingBox().contains({120, 30}));
  node->setScale(0);
  EXPECT_EQ(node->boundingBox(), (Rect{{120, 30}, {0, 0}}));
  EXPECT_FALSE(node->boundingBox().contains({120, 30}));
}

}  // namespace
