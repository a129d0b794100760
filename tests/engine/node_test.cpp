// The node tree: links, cached child order, cached transforms, bounding boxes, space
// conversions, name lookups, entry/exit hooks and when a node's actions run.

#include "stage/node.h"

#include <gtest/gtest.h>

#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/scene_recorder.h"

namespace {

using stage::Node;
using stage::Rect;
using stage::Vec2;
using stagetest::Log;
using stagetest::recording;

std::shared_ptr<Node> named(const std::string& name) {
  auto n = Node::create();
  n->setName(name);
  return n;
}

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
  std::vector<std::string> out;
  for (const Node* n : nodes) out.push_back(n->name());
  return out;
}

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

void expectNear(const Rect& actual, const Rect& expected) {
  expectNear(actual.origin, expected.origin);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST(NodeTree, AddingToAnotherParentMovesTheChild) {
  auto p1 = named("p1"), p2 = named("p2"), c = named("c");
  p1->addChild(c);
  p2->addChild(c, 3);
  EXPECT_TRUE(p1->children().empty());
  ASSERT_EQ(p2->children().size(), 1u);
  EXPECT_EQ(c->parent(), p2.get());
  EXPECT_EQ(c->localZOrder(), 3);
  c->removeFromParent();
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_TRUE(p2->children().empty());
  EXPECT_EQ(p1->validate(), "");
  EXPECT_EQ(p2->validate(), "");
}

// A node cannot become its own descendant: the add is refused and the tree stays as it was.
TEST(NodeTree, AddingItselfOrAnAncestorDoesNothing) {
  auto root = named("root"), mid = named("mid"), leaf = named("leaf");
  root->addChild(mid);
  mid->addChild(leaf);
  const std::pair<Node*, std::shared_ptr<Node>> adds[] = {
      {leaf.get(), root}, {leaf.get(), mid}, {mid.get(), root}, {leaf.get(), leaf}};
  for (const auto& [parent, child] : adds) parent->addChild(child);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(mid->parent(), root.get());
  EXPECT_EQ(leaf->parent(), mid.get());
  EXPECT_TRUE(leaf->children().empty());
  EXPECT_EQ(root->validate(), "");
}

TEST(NodeTree, ChildrenSortByLocalZThenArrivalAndResortWhenAZChanges) {
  auto root = named("root");
  const std::pair<const char*, int> kids[] = {{"a", 2},  {"b", -1}, {"c", 0},
                                              {"d", -1}, {"e", 2},  {"f", 0}};
  for (auto [name, z] : kids) root->addChild(named(name), z);
  EXPECT_EQ(namesOf(root->sortedChildren()),
            (std::vector<std::string>{"b", "d", "c", "f", "a", "e"}));
  EXPECT_EQ(root->validate(), "");

  root->childByName("b")->setLocalZOrder(5);  // the cached order must notice
  EXPECT_EQ(namesOf(root->sortedChildren()),
            (std::vector<std::string>{"d", "c", "f", "a", "e", "b"}));
  root->removeChild(root->childByName("c"));
  root->addChild(named("g"), 0);
  EXPECT_EQ(namesOf(root->sortedChildren()),
            (std::vector<std::string>{"d", "f", "g", "a", "e", "b"}));
  EXPECT_EQ(root->validate(), "");
}

// Every input of the transform invalidates the cached one.
TEST(NodeTransform, EverySetterRefreshesTheCachedTransform) {
  struct Case {
    const char* what;
    void (*change)(Node&);
  };
  const Case cases[] = {
      {"position", [](Node& n) { n.setPosition(7, 9); }},
      {"anchor",
       [](Node& n) {
         n.setAnchorPoint({1, 1});
       }},
      {"size",
       [](Node& n) {
         n.setContentSize({40, 20});
       }},
      {"scale", [](Node& n) { n.setScale(3); }},
      {"scaleX", [](Node& n) { n.setScaleX(0.5f); }},
      {"scaleY", [](Node& n) { n.setScaleY(0.5f); }},
      {"rotation", [](Node& n) { n.setRotation(30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = Node::create();
    n->setContentSize({10, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    const stage::Affine before = n->nodeToParentTransform();  // fills the cache
    c.change(*n);
    EXPECT_NE(n->nodeToParentTransform(), before);
    // The cached value equals a freshly computed one.
    auto fresh = Node::create();
    fresh->setContentSize(n->contentSize());
    fresh->setAnchorPoint(n->anchorPoint());
    fresh->setPosition(n->position());
    fresh->setScale(n->scaleX(), n->scaleY());
    fresh->setRotation(n->rotation());
    EXPECT_EQ(n->nodeToParentTransform(), fresh->nodeToParentTransform());
  }
}

TEST(NodeTransform, BoundingBoxIsTheTransformedContentRectInTheParentsSpace) {
  struct Case {
    float rotation, scale;
    Vec2 anchor;
    Rect box;
  };
  // A 100 x 50 node at (200, 100).
  const Case cases[] = {
      {0, 1, {0, 0}, {{200, 100}, {100, 50}}},
      {0, 1, {0.5f, 0.5f}, {{150, 75}, {100, 50}}},
      {0, 2, {0.5f, 0.5f}, {{100, 50}, {200, 100}}},
      {90, 1, {0.5f, 0.5f}, {{175, 50}, {50, 100}}},
      {-90, 1, {0.5f, 0.5f}, {{175, 50}, {50, 100}}},
      {180, 1, {0, 0}, {{100, 50}, {100, 50}}},
      // Clockwise: the anchor corner stays, the box swings below the position.
      {90, 1, {0, 0}, {{200, 0}, {50, 100}}},
      {-90, 1, {0, 0}, {{150, 100}, {50, 100}}},
      {45, 1, {0.5f, 0.5f}, {{146.967f, 46.967f}, {106.066f, 106.066f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "rotation " << c.rotation << " scale " << c.scale << " anchor " << c.anchor.x);
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 100);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scale);
    n->setRotation(c.rotation);
    expectNear(n->boundingBox(), c.box);
  }
}

TEST(NodeTransform, RotationIsClockwiseAndConversionsGoBothWays) {
  auto parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  auto child = Node::create();
  child->setContentSize({20, 10});
  child->setPosition(10, 10);
  child->setRotation(90);
  parent->addChild(child);
  // The child's +x axis points down the screen after a clockwise quarter turn.
  expectNear(child->convertToWorldSpace({5, 0}), {120, 110});
  expectNear(child->convertToWorldSpace({0, 5}), {130, 120});
  expectNear(child->convertToNodeSpace({120, 110}), {5, 0});
  for (Vec2 p : {Vec2{0, 0}, Vec2{3, -7}, Vec2{250, 40}}) {
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
  }
}

TEST(NodeLookup, PathsShallowestAndRecordedMisses) {
  stagetest::HeadlessStage h;
  auto root = named("root");
  root->setStage(&h.stage());  // misses are recorded on the stage of the tree
  auto a = named("a"), ax = named("x"), deepT = named("t");
  auto b = named("b"), bt = named("t"), c = named("c"), ct = named("t");
  root->addChild(a);
  a->addChild(ax);
  ax->addChild(deepT);
  root->addChild(b);
  b->addChild(bt);
  root->addChild(c);
  c->addChild(ct);

  EXPECT_EQ(root->findByPath("a/x/t"), deepT.get());
  EXPECT_EQ(root->findByPath("b"), b.get());
  EXPECT_EQ(root->findByPath("a/t"), nullptr);
  EXPECT_EQ(root->findByPath(""), nullptr);
  // Breadth first, ties in tree order: b's "t" is shallower than a's and comes before c's.
  EXPECT_EQ(root->findShallowest("t"), bt.get());
  EXPECT_EQ(root->findShallowest("root"), root.get());
  EXPECT_EQ(root->findShallowest("nobody"), nullptr);
  EXPECT_TRUE(h->missing().entries().empty()) << "plain finds record nothing";

  EXPECT_EQ(root->lookup("a/x"), ax.get());
  EXPECT_EQ(root->lookup("a/nope"), nullptr);
  ASSERT_EQ(h->missing().entries().size(), 1u);
  EXPECT_EQ(h->missing().entries()[0], (std::pair<std::string, std::string>{"node", "a/nope"}));
  EXPECT_TRUE(h.trace.contains("missing", {{"kind", "node"}, {"name", "a/nope"}}));
}

// Entry hooks parent first, exit hooks children first; joining or leaving a running tree
// enters or exits the subtree at once.
TEST(NodeLifecycle, HooksFollowTheTreeAndTheRunningState) {
  Log log;  // outlives the stage: destroying it exits the scene
  stagetest::HeadlessStage h;
  auto scene = recording<stagetest::RecordingScene>("scene", log);
  auto a = recording("a", log), a1 = recording("a1", log), b = recording("b", log);
  scene->addChild(a);
  a->addChild(a1);
  scene->addChild(b);
  EXPECT_FALSE(a1->isRunning());

  h->runWithScene(scene);
  EXPECT_EQ(log, (Log{"scene:enter", "a:enter", "a1:enter", "b:enter", "scene:finish", "a:finish",
                      "a1:finish", "b:finish"}));
  EXPECT_TRUE(a1->isRunning());

  log.clear();
  scene->removeChild(a.get());
  EXPECT_EQ(log, (Log{"a1:exit", "a:exit"}));
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(a1->isRunning());

  log.clear();
  b->addChild(a);  // a running parent enters the subtree at once
  EXPECT_EQ(log, (Log{"a:enter", "a1:enter", "a:finish", "a1:finish"}));
  EXPECT_TRUE(a1->isRunning());
  h.stepFrames(1);
  EXPECT_EQ(h->validate(), "");
}

// A node that adds a child from its own entry hook enters it once, whichever side of the base
// call the add is on.
TEST(NodeLifecycle, ChildAddedFromAnEntryHookEntersOnce) {
  struct Adder : stagetest::RecordingNode {
    using Base = stagetest::RecordingNode;
    Adder(Log& log, bool beforeBase) : Base("adder", log), log_(log), before_(beforeBase) {}
    void onEnter() override {
      if (before_) addChild(recording("late", log_));
      Base::onEnter();
      if (!before_) addChild(recording("late", log_));
    }
    Log& log_;
    bool before_;
  };
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "before the base call" : "after the base call");
    Log log;  // outlives the stage: destroying it exits the scene
    stagetest::HeadlessStage h;
    auto scene = stage::Scene::create();
    scene->addChild(std::make_shared<Adder>(log, before));
    h->runWithScene(scene);
    EXPECT_EQ(log, (Log{"adder:enter", "late:enter", "adder:finish", "late:finish"}));
    EXPECT_EQ(h->validate(), "");
  }
}

// An entry hook that takes its parent off the stage ends the parent's entry walk: the siblings
// after it do not enter a subtree that is no longer running.
TEST(NodeLifecycle, AnEntryHookThatRemovesItsParentStopsTheWalk) {
  struct Leaver : stagetest::RecordingNode {
    using Base = stagetest::RecordingNode;
    using Base::Base;
    void onEnter() override {
      Base::onEnter();
      parent()->removeFromParent();
    }
  };
  Log log;  // outlives the stage: destroying it exits the scene
  stagetest::HeadlessStage h;
  auto scene = stage::Scene::create();
  h->runWithScene(scene);
  auto group = recording("group", log);
  group->addChild(recording("before", log));
  group->addChild(std::make_shared<Leaver>("leaver", log));
  group->addChild(recording("after", log));
  scene->addChild(group);
  EXPECT_EQ(log, (Log{"group:enter", "before:enter", "leaver:enter", "before:exit", "leaver:exit",
                      "group:exit"}));
  EXPECT_FALSE(group->childByName("leaver")->isRunning());
  EXPECT_FALSE(group->childByName("after")->isRunning());
  EXPECT_EQ(group->validate(), "");
  EXPECT_EQ(h->validate(), "");
}

// Actions of a node off the stage wait; they count from the moment it enters and pause while
// it is away.
TEST(NodeActions, RunOnlyWhileTheNodeIsOnTheRunningStage) {
  stagetest::HeadlessStage h;
  auto scene = stage::Scene::create();
  h->runWithScene(scene);
  auto node = Node::create();
  auto counting = std::make_shared<stagetest::CountingAction>();
  node->runAction(counting);
  h.stepFrames(3);
  EXPECT_TRUE(counting->steps.empty());

  scene->addChild(node);
  h.stepFrames(2);
  ASSERT_EQ(counting->steps.size(), 2u);
  EXPECT_EQ(counting->steps[0].frame, 4u);

  node->removeFromParent();
  h.stepFrames(5);
  EXPECT_EQ(counting->steps.size(), 2u);
  scene->addChild(node);
  h.stepFrames(1);
  ASSERT_EQ(counting->steps.size(), 3u);
  EXPECT_EQ(counting->steps[2].frame, 11u);
  EXPECT_DOUBLE_EQ(counting->steps[2].dt, 1.0 / 30);
  EXPECT_EQ(h->validate(), "");
}

TEST(NodeActions, StopActionAndStopAllRemoveThem) {
  auto node = Node::create();
  auto a = std::make_shared<stagetest::CountingAction>();
  auto b = std::make_shared<stagetest::CountingAction>();
  node->runAction(a);
  node->runAction(b);
  EXPECT_EQ(node->numberOfRunningActions(), 2u);
  node->stopAction(a.get());
  node->stepActions(0.5);
  EXPECT_TRUE(a->steps.empty());
  EXPECT_EQ(b->steps.size(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The hit test carries the world point into the parent's space: a child of a moved and scaled
// parent is hit where it shows, not where its own numbers would put it in the world.
TEST(NodeHitTest, ThePointIsCarriedIntoTheParentsSpace) {
  auto parent = Node::create();
  parent->setAnchorPoint({0, 0});
  parent->setPosition(100, 100);
  parent->setScale(2);
  auto child = Node::create();
  child->setAnchorPoint({0, 0});
  child->setPosition(10, 10);
  child->setContentSize({10, 10});
  parent->addChild(child);
  struct Row {
    Vec2 world;
    bool hit;
  };
  // The child's box is 10..20 in the parent, 120..140 in the world.
  for (const Row& row : {Row{{120, 120}, true}, Row{{140, 140}, true}, Row{{130, 119.5f}, false},
                         Row{{140.5f, 130}, false}, Row{{15, 15}, false}}) {
    EXPECT_EQ(child->hitTest(row.world), row.hit) << row.world.x << " " << row.world.y;
  }
  EXPECT_TRUE(child->hitTestWhileVisible({130, 130}));
  child->setVisible(false);
  EXPECT_TRUE(child->hitTest({130, 130})) << "visibility plays no part in the plain test";
  EXPECT_FALSE(child->hitTestWhileVisible({130, 130}));
  auto alone = Node::create();
  alone->setAnchorPoint({0, 0});
  alone->setContentSize({10, 10});
  EXPECT_TRUE(alone->hitTest({5, 5})) << "without a parent the point is taken as it is";
}

}  // namespace
