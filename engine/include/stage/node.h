#pragma once
// The scene-graph node: a tree of shared nodes with transforms, z-orders, hooks and actions.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stage/color.h"
#include "stage/geometry.h"

namespace stage {

class Action;
class DrawList;
class PhysicsBody;
class Stage;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Set-up step of factories; subclasses return false when they cannot be built.
  virtual bool init() { return true; }

  // --- tree -------------------------------------------------------------------------------
  // Adds `child` (detached from any earlier parent) at local z-order `localZ`. A child added
  // to a running node enters at once. Adding the node itself or one of its ancestors does
  // nothing (the tree would become a loop).
  void addChild(std::shared_ptr<Node> child, int localZ = 0);
  void removeChild(Node* child);
  void removeAllChildren();
  void removeFromParent();
  Node* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  // Children in drawing order: ascending local z-order, ties in order of addition.
  const std::vector<Node*>& sortedChildren() const;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Direct child with this exact name, or null. Does not record a miss.
  Node* childByName(std::string_view name) const;
  // Walks a path of child names ("a/b/c"); null when a step is absent.
  Node* findByPath(std::string_view path) const;
  // The shallowest descendant (or this node) named `name`, breadth-first, ties in tree order.
  Node* findShallowest(std::string_view name);
  // The game's lookup: findByPath, but a miss is recorded as a missing "node" (with the path)
  // on the node's stage.
  Node* lookup(std::string_view path) const;

  // --- stage ------------------------------------------------------------------------------
  // The stage this node belongs to: its own (given by the stage's services that made it, by a
  // parent it was added to, or by the stage that runs it as a scene), else its nearest
  // ancestor's; null for a tree that no stage has seen. Non-owning: the stage outlives its use.
  Stage* findStage() const;
  void setStage(Stage* stage) { stage_ = stage; }

  int localZOrder() const { return localZ_; }
  void setLocalZOrder(int z);
  float globalZOrder() const { return globalZ_; }
  void setGlobalZOrder(float z) { globalZ_ = z; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // --- geometry (design points; rotation in degrees, clockwise) ----------------------------
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  // Anchor in 0..1 of the content size; default (0, 0) for nodes, (0.5, 0.5) for sprites.
  Vec2 anchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 a);
  Size contentSize() const { return size_; }
  void setContentSize(Size s);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // The uniform scale (scale x); use scaleX/scaleY when they differ.
  float scale() const { return scaleX_; }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float rotation() const { return rotation_; }
  void setRotation(float degrees);

  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  // Own opacity 0..255; it cascades to the children when drawn, the value here stays its own.
  std::uint8_t opacity() const { return opacity_; }
  void setOpacity(std::uint8_t o) { opacity_ = o; }
  Color3 color() const { return color_; }
  void setColor(Color3 c) { color_ = c; }

  // Node space -> parent space. Cached until a property that feeds it changes.
  const Affine& nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  // The content rectangle transformed into the parent's space (axis-aligned, rotation included).
  Rect boundingBox() const;
  // The hit test: whether `worldPoint`, carried into the parent's space, lies in the bounding
  // box (a node without a parent takes the point as it is). Visibility plays no part.
  bool hitTest(Vec2 worldPoint) const;
  // The hit test of a node that answers only while it is visible.
  bool hitTestWhileVisible(Vec2 worldPoint) const { return isVisible() && hitTest(worldPoint); }

  // --- lifecycle --------------------------------------------------------------------------
  // Entry hooks run parent first, exit hooks children first: the tree walk calls them node by
  // node, so an override may put its own code before or after the base call. Subclasses call
  // the base (it keeps the running state). A child added to a running node enters at once (and
  // gets onEnterTransitionDidFinish too when its parent already had it).
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Called once a frame while the node is running, after its actions have stepped.
  virtual void update(float dt);

  // --- actions ----------------------------------------------------------------------------
  // Runs `action` on this node; it starts counting when the node is on the running stage.
  Action* runAction(std::shared_ptr<Action> action);
  void stopAction(Action* action);
  void stopAllActions();
  std::size_t numberOfRunningActions() const;
  // Steps every action that was running when the call began; actions added meanwhile wait.
  void stepActions(double dt);

  // --- physics ----------------------------------------------------------------------------
  void setPhysicsBody(std::shared_ptr<PhysicsBody> body);
  PhysicsBody* physicsBody() const { return body_.get(); }

  // --- drawing ----------------------------------------------------------------------------
  // Emits this node's own quads (not its children's). `world` maps node space to design space;
  // `color` is the cascaded tint with the cascaded opacity as alpha.
  virtual void draw(DrawList& out, const Affine& world, Color4 color) const;

  // Checks parent/child links and the cached child order of this subtree; returns an error
  // text or an empty string.
  std::string validate() const;

 protected:
  // Marks the cached transform stale; every setter of a transform input calls it.
  void markTransformDirty() { transformDirty_ = true; }

 private:
  friend class Stage;
  struct RunningAction {
    std::shared_ptr<Action> action;
    std::uint64_t serial = 0;  // order of runAction calls; actions stay sorted by it
  };
  void enterTree();
  void finishEntryTree();
  void exitTree();
  // Steps the actions whose serial is at most `watermark` (those present when a walk began).
  void stepActionsUpTo(double dt, std::uint64_t watermark);
  std::uint64_t actionWatermark() const { return actionSerial_; }
  std::string validateSubtree(const std::string& path) const;

  Node* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  mutable std::vector<Node*> sorted_;
  mutable bool sortDirty_ = false;
  std::uint64_t arrival_ = 0;  // order of addition, for stable ties
  std::uint64_t nextArrival_ = 0;

  std::string name_;
  int localZ_ = 0;
  float globalZ_ = 0;
  int tag_ = -1;

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3 color_;

  mutable Affine transform_;
  mutable bool transformDirty_ = true;

  bool running_ = false;
  bool entryFinished_ = false;
  std::vector<RunningAction> actions_;
  std::uint64_t actionSerial_ = 0;
  std::shared_ptr<PhysicsBody> body_;
};

// The factory of a node type: a new T from `args`, set up by init(); null when init fails.
template <class T, class... Args>
std::shared_ptr<T> createNode(Args&&... args) {
  auto node = std::make_shared<T>(std::forward<Args>(args)...);
  return node->init() ? node : nullptr;
}

}  // namespace stage
