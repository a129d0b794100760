// Script points: `@NAME` is the world centre of the bounding box of the shallowest node of that
// name (breadth-first, ties in tree order, visible or not); `@A/B` walks below A.

#include "node_points.h"

#include <gtest/gtest.h>

#include "stage/node.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace stablestyle::desktop {
namespace {

std::shared_ptr<stage::Node> box(const std::string& name, stage::Vec2 at, stage::Size size) {
  auto n = stage::Node::create();
  n->setName(name);
  n->setPosition(at);
  n->setContentSize(size);
  n->setAnchorPoint({0.5f, 0.5f});
  return n;
}

class NodePoints : public ::testing::Test {
 protected:
  // scene
  //   deep (0,0)            -> holder -> "btn" at 900,600 (depth 3, added first)
  //   panel (100,100) x2    -> "btn" at 5,5 (depth 2)  -> "label"
  //   hidden "btn" at 50,50 (depth 2, after panel's, invisible)
  void SetUp() override {
    scene = stage::Scene::create();
    auto deep = stage::Node::create();
    auto holder = stage::Node::create();
    holder->addChild(box("btn", {900, 600}, {10, 10}));
    deep->addChild(holder);
    scene->addChild(deep);
    auto panel = stage::Node::create();
    panel->setName("panel");
    panel->setPosition(100, 100);
    panel->setScale(2);
    auto btn = box("btn", {5, 5}, {10, 20});
    btn->addChild(box("label", {0, 0}, {4, 4}));
    panel->addChild(btn);
    auto other = stage::Node::create();
    auto hidden = box("btn", {50, 50}, {10, 10});
    other->addChild(hidden);
    hidden->setVisible(false);
    auto ghost = box("ghost", {300, 200}, {40, 40});
    ghost->setVisible(false);
    other->addChild(ghost);
    scene->addChild(panel);
    scene->addChild(other);
  }

  std::optional<stage::Vec2> at(const std::string& node) {
    ScriptPoint p;
    p.node = node;
    error.clear();
    return resolvePoint(p, scene.get(), error);
  }

  stagetest::HeadlessStage h;
  std::shared_ptr<stage::Scene> scene;
  std::string error;
};

TEST_F(NodePoints, ShallowestFirstThenTreeOrder) {
  // The depth-2 "btn" under the scaled panel wins over the deeper one added earlier and over
  // the later one at the same depth; its box centre (5,5) in panel space is (110,110) in the world.
  EXPECT_EQ(at("btn"), (stage::Vec2{110, 110}));
}

TEST_F(NodePoints, InvisibleNodesCount) { EXPECT_EQ(at("ghost"), (stage::Vec2{300, 200})); }

TEST_F(NodePoints, PathsWalkChildNamesBelowTheFirst) {
  // label sits at btn's (0,0), which is btn's bottom-left corner: (5-5, 5-10) in panel space.
  EXPECT_EQ(at("panel/btn/label"), (stage::Vec2{100, 90}));
  EXPECT_EQ(at("btn/label"), (stage::Vec2{100, 90}));
  EXPECT_FALSE(at("panel/label"));
  EXPECT_NE(error.find("@panel/label"), std::string::npos) << error;
}

TEST_F(NodePoints, CoordinatesPassThroughAndMissingNodesAreErrors) {
  ScriptPoint p;
  p.xy = {12, 34};
  EXPECT_EQ(resolvePoint(p, nullptr, error), (stage::Vec2{12, 34}));
  EXPECT_FALSE(at("nothing"));
  EXPECT_NE(error.find("@nothing"), std::string::npos) << error;
  ScriptPoint named;
  named.node = "btn";
  EXPECT_FALSE(resolvePoint(named, nullptr, error));
}

}  // namespace
}  // namespace stablestyle::desktop
