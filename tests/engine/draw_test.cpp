// The drawing visit: local z-order with negative children before their parent, global z-order
// over the whole visit, cascaded opacity and colour, hidden subtrees, and the renderer hand-off.

#include <gtest/gtest.h>

#include "stage/draw_list.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace {

using stage::Color4;
using stage::DrawList;

// Draws one solid unit quad whose left edge is its id, so the quad order names the nodes.
class Marker : public stage::Node {
 public:
  explicit Marker(int id) : id_(id) {}
  void draw(DrawList& out, const stage::Affine&, Color4 color) const override {
    out.addSolid({{static_cast<float>(id_), 0}, {1, 1}}, color);
  }

 private:
  int id_;
};

std::vector<int> drawnIds(const DrawList& list) {
  std::vector<int> ids;
  for (const auto& q : list.quads()) ids.push_back(static_cast<int>(q.corners[0].x));
  return ids;
}

class DrawOrder : public testing::Test {
 protected:
  // root(0): A(z 1, id 1) { A1(z -1, id 2), A2(z 0, id 3) }, B(z -2, id 4), C(z 1, id 5),
  // D(z 0, id 6). The root is a marker inside a plain scene.
  void SetUp() override {
    auto scene = stage::Scene::create();
    root = std::make_shared<Marker>(0);
    scene->addChild(root);
    a = add(root, 1, 1);
    a1 = add(a, -1, 2);
    add(a, 0, 3);
    b = add(root, -2, 4);
    add(root, 1, 5);
    d = add(root, 0, 6);
    h->runWithScene(scene);
  }
  static std::shared_ptr<Marker> add(const std::shared_ptr<stage::Node>& parent, int z, int id) {
    auto m = std::make_shared<Marker>(id);
    parent->addChild(m, z);
    return m;
  }
  std::vector<int> draw() {
    DrawList list;
    h->collectDrawList(list);
    return drawnIds(list);
  }
  stagetest::HeadlessStage h;
  std::shared_ptr<Marker> root, a, a1, b, d;
};

TEST_F(DrawOrder, LocalZWithNegativeChildrenBeforeTheirParent) {
  EXPECT_EQ(draw(), (std::vector<int>{4, 0, 6, 2, 1, 3, 5}));
}

TEST_F(DrawOrder, GlobalZSortsTheWholeVisitStably) {
  d->setGlobalZOrder(1);
  EXPECT_EQ(draw(), (std::vector<int>{4, 0, 2, 1, 3, 5, 6}));
  a1->setGlobalZOrder(-1);
  b->setGlobalZOrder(-1);  // ties keep the visit order: b before a1
  EXPECT_EQ(draw(), (std::vector<int>{4, 2, 0, 1, 3, 5, 6}));
}

TEST_F(DrawOrder, HiddenSubtreesAreSkipped) {
  a->setVisible(false);
  EXPECT_EQ(draw(), (std::vector<int>{4, 0, 6, 5}));
  a->setVisible(true);
  a1->setVisible(false);
  EXPECT_EQ(draw(), (std::vector<int>{4, 0, 6, 1, 3, 5}));
}

TEST_F(DrawOrder, OpacityAndColourCascadeForDrawingOnly) {
  a->setColor({255, 128, 0});
  a->setOpacity(128);
  a1->setColor({128, 255, 255});
  DrawList list;
  h->collectDrawList(list);
  const auto& quads = list.quads();
  ASSERT_EQ(quads.size(), 7u);
  EXPECT_EQ(quads[3].color, (Color4{128, 128, 0, 128}));  // a1, under a
  EXPECT_EQ(quads[4].color, (Color4{255, 128, 0, 128}));  // a itself
  EXPECT_EQ(a1->opacity(), 255);
  EXPECT_EQ(a1->color(), (stage::Color3{128, 255, 255}));
}

TEST_F(DrawOrder, DrawFrameHandsTheListToTheRenderer) {
  h->drawFrame();
  EXPECT_EQ(h.rec.renderer->frames, 1);
  EXPECT_EQ(h.rec.renderer->lastQuadCount, 7u);
}

TEST_F(DrawOrder, TheStatisticsSwitchAddsItsLineOnlyWhenOn) {
  DrawList list;
  h->collectDrawList(list);
  EXPECT_EQ(list.statsText(), "");
  h->setDisplayStats(true);
  h.stepFrames(3);
  list.clear();
  h->collectDrawList(list);
  EXPECT_NE(list.statsText().find("FRAME 3"), std::string::npos) << list.statsText();
  EXPECT_NE(list.statsText().find("QUADS 7"), std::string::npos) << list.statsText();
}

}  // namespace
