// The scene-graph node: tree links, cached child order and transform, entry/exit walks and the
// node's actions.

#include "stage/node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "stage/action.h"
#include "stage/physics.h"
#include "stage/stage.h"

namespace stage {

// Keeps a tree in which parents own their children through shared pointers and children point back
// with raw ones. Child order and transforms are cached and rebuilt on demand after a change marks
// them dirty. Entering, finishing entry and exiting are recursive walks whose hooks may change the
// tree, so each walk copies the child list and checks every child's state again before going on.
// Actions carry growing serials, which let a step survive additions and removals made by the
// actions themselves.
std::shared_ptr<Node> Node::create() {
  auto node = std::make_shared<Node>();
  return node->init() ? node : nullptr;
}

Node::Node() = default;

// Children may outlive this node through other owners, so their raw back pointers are cleared. No
// exit hooks run here.
Node::~Node() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

// --- tree ---------------------------------------------------------------------------------

void Node::addChild(std::shared_ptr<Node> child, int localZ) {
  if (!child) return;
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child.get()) return;  // itself or an ancestor: the tree would become a loop
  }
  // Leaving the old parent runs the exit hooks of a running child first. Adding a child again to
  // the same parent therefore gives it a new arrival number, behind siblings of equal z.
  if (child->parent_) child->removeFromParent();
  // A stage already stored in the child is kept. If none is found now, findStage() can still reach
  // one later through the parents.
  if (!child->stage_) child->stage_ = findStage();
  child->parent_ = this;
  child->localZ_ = localZ;
  child->arrival_ = nextArrival_++;
  children_.push_back(child);
  sortDirty_ = true;
  if (running_) {
    child->enterTree();
    // The child's entry hooks may have moved it elsewhere. If this node has not finished its own
    // entry, the child is left to finishEntryTree().
    if (entryFinished_ && child->parent_ == this) child->finishEntryTree();
  }
}

void Node::removeChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::shared_ptr<Node> keep = *it;  // alive through its exit hooks
  // Exit runs while the child is still linked, so its hooks can still reach the parent and the
  // stage above it.
  if (keep->running_) keep->exitTree();
  // The exit hooks may have changed the child list.
  it = std::find(children_.begin(), children_.end(), keep);
  if (it == children_.end()) return;
  children_.erase(it);
  keep->parent_ = nullptr;
  sortDirty_ = true;
}

void Node::removeAllChildren() {
  while (!children_.empty()) removeChild(children_.back().get());
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

// Lower z comes first and arrival breaks ties: z values 1, 0, 1 arriving as 0, 1, 2 give arrivals
// 1, 0, 2. The reference is to the cache itself, which a later call may rebuild.
const std::vector<Node*>& Node::sortedChildren() const {
  if (sortDirty_ || sorted_.size() != children_.size()) {
    sorted_.clear();
    for (const auto& c : children_) sorted_.push_back(c.get());
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Node* l, const Node* r) {
      return l->localZ_ != r->localZ_ ? l->localZ_ < r->localZ_ : l->arrival_ < r->arrival_;
    });
    sortDirty_ = false;
  }
  return sorted_;
}

Node* Node::childByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

// Steps start at this node's children, and empty steps are skipped, so "a//b/" finds the same node
// as "a/b". A path without any named step, such as "" or "/", gives null rather than this node.
Node* Node::findByPath(std::string_view path) const {
  const Node* at = this;
  bool stepped = false;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    at = at->childByName(step);
    if (!at) return nullptr;
    stepped = true;
  }
  return stepped ? const_cast<Node*>(at) : nullptr;
}

// Breadth first, starting with this node itself, so a match nearer the top wins over a deeper one
// in an earlier branch.
Node* Node::findShallowest(std::string_view name) {
  std::deque<Node*> queue{this};
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop_front();
    if (n->name_ == name) return n;
    for (const auto& c : n->children_) queue.push_back(c.get());
  }
  return nullptr;
}

Node* Node::lookup(std::string_view path) const {
  Node* found = findByPath(path);
  Stage* stage = findStage();
  // Without a stage the miss goes unrecorded, as there is nowhere to keep it.
  if (!found && stage) stage->missing().record("node", std::string(path));
  return found;
}

Stage* Node::findStage() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n->stage_) return n->stage_;
  }
  return nullptr;
}

void Node::setLocalZOrder(int z) {
  if (z == localZ_) return;
  localZ_ = z;
  if (parent_) parent_->sortDirty_ = true;
}

// --- geometry -----------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
  position_ = p;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
  anchor_ = a;
  markTransformDirty();
}

void Node::setContentSize(Size s) {
  size_ = s;
  markTransformDirty();
}

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

// position * rotation (clockwise) * scale * (-anchor offset).
const Affine& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  float cosR = 1, sinR = 0;
  if (rotation_ != 0) {
    const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    cosR = static_cast<float>(std::cos(rad));
    sinR = static_cast<float>(std::sin(rad));
  }
  // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, (1, 0)
  // goes to about (0, -1), which is clockwise with y up.
  Affine m{cosR * scaleX_, -sinR * scaleX_, sinR * scaleY_, cosR * scaleY_, 0, 0};
  const float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
  // Moves the anchor onto the position: size 100 x 50, anchor (0.5, 0.5), scale 2 and position
  // (200, 100) without rotation give tx = 200 - 100 and ty = 100 - 50.
  m.tx = position_.x - (m.a * ax + m.c * ay);
  m.ty = position_.y - (m.b * ax + m.d * ay);
  transform_ = m;
  transformDirty_ = false;
  return transform_;
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  // Only local transforms are cached, so moving a parent needs no marking of its descendants.
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Rect Node::boundingBox() const { return nodeToParentTransform().applyToRect({{0, 0}, size_}); }

bool Node::hitTest(Vec2 worldPoint) const {
  // boundingBox() lies in the parent's space, so the point is brought there, not into this node's
  // own space.
  const Vec2 point = parent_ != nullptr ? parent_->convertToNodeSpace(worldPoint) : worldPoint;
  return boundingBox().contains(point);
}

// --- lifecycle ----------------------------------------------------------------------------

void Node::onEnter() {
  running_ = true;
  entryFinished_ = false;
}

void Node::onEnterTransitionDidFinish() { entryFinished_ = true; }

void Node::onExit() {
  running_ = false;
  entryFinished_ = false;
}

void Node::update(float) {}

void Node::enterTree() {
  // Holds the node through the walk, as a hook may drop its last other owner.
  auto self = weak_from_this().lock();
  Node* const parentBefore = parent_;
  onEnter();
  // The hook moved this node, or took its parent off the stage: its new place decides.
  if (parent_ != parentBefore || (parent_ && !parent_->running_)) return;
  running_ = true;
  const auto kids = children_;
  for (const auto& c : kids) {
    if (!running_) return;  // a child's hook took this node off the stage
    // A child added by a hook to this running node has already been entered by addChild(), hence
    // the running check.
    if (c->parent_ == this && !c->running_) c->enterTree();
  }
}

void Node::finishEntryTree() {
  auto self = weak_from_this().lock();
  onEnterTransitionDidFinish();
  entryFinished_ = true;
  const auto kids = children_;
  for (const auto& c : kids) {
    if (c->parent_ == this && c->running_ && !c->entryFinished_) c->finishEntryTree();
  }
}

// Children exit before their parent's onExit(), the reverse of the entry order.
void Node::exitTree() {
  auto self = weak_from_this().lock();
  const auto kids = children_;
  for (const auto& c : kids) {
    if (c->parent_ == this && c->running_) c->exitTree();
  }
  onExit();
  running_ = false;
  entryFinished_ = false;
}

// --- actions ------------------------------------------------------------------------------

Action* Node::runAction(std::shared_ptr<Action> action) {
  if (!action) return nullptr;
  action->startWithTarget(this);
  // The action is listed only after its start, with a serial above all earlier ones.
  actions_.push_back({action, ++actionSerial_});
  return action.get();
}

void Node::stopAction(Action* action) {
  auto it = std::find_if(actions_.begin(), actions_.end(),
                         [action](const RunningAction& r) { return r.action.get() == action; });
  if (it == actions_.end()) return;
  // Taken out of the list before stop() runs, so changes that stop() makes to the list cannot
  // disturb this removal.
  std::shared_ptr<Action> keep = std::move(it->action);
  actions_.erase(it);
  if (!keep->isDone()) keep->stop();
}

void Node::stopAllActions() {
  std::vector<RunningAction> stopped;
  // The list is emptied first, so an action started from within a stop() lands in the fresh list
  // and stays.
  stopped.swap(actions_);
  for (const auto& r : stopped) {
    if (!r.action->isDone()) r.action->stop();
  }
}

std::size_t Node::numberOfRunningActions() const { return actions_.size(); }

// The current serial is the limit: with it at 5, an action added during this step gets 6 and waits
// for the next one.
void Node::stepActions(double dt) { stepActionsUpTo(dt, actionSerial_); }

// Actions stay sorted by serial (appended with a growing serial, erased in place), so after a
// step that may have stopped or added actions, the walk goes on at the first serial above the
// one just stepped.
void Node::stepActionsUpTo(double dt, std::uint64_t watermark) {
  std::size_t i = 0;
  while (i < actions_.size() && actions_[i].serial <= watermark) {
    const std::uint64_t serial = actions_[i].serial;
    std::shared_ptr<Action> action = actions_[i].action;  // alive through its own step
    action->step(dt);
    // The index may be stale after the step. With serials 3, 4, 5, if stepping 4 stops 3, the
    // search finds 4 now at index 0 and the walk goes on with 5 at index 1.
    auto at =
        std::lower_bound(actions_.begin(), actions_.end(), serial,
                         [](const RunningAction& r, std::uint64_t s) { return r.serial < s; });
    if (at != actions_.end() && at->serial == serial && action->isDone()) {
      at = actions_.erase(at);
    } else if (at != actions_.end() && at->serial == serial) {
      ++at;
    }
    i = static_cast<std::size_t>(at - actions_.begin());
  }
}

// --- physics and drawing ------------------------------------------------------------------

void Node::setPhysicsBody(std::shared_ptr<PhysicsBody> body) { body_ = std::move(body); }

void Node::draw(DrawList&, const Affine&, Color4) const {}

// --- invariants ---------------------------------------------------------------------------

std::string Node::validate() const { return validateSubtree(name_.empty() ? "<root>" : name_); }

// Returns the first broken rule with its path, or an empty string if all hold.
std::string Node::validateSubtree(const std::string& path) const {
  std::vector<std::uint64_t> arrivals;
  for (const auto& c : children_) {
    const std::string at = path + "/" + (c ? c->name_ : std::string("<null>"));
    if (!c) return at + ": null child";
    if (c->parent_ != this) return at + ": child does not point at its parent";
    // This differs for a while in the middle of an entry or exit walk, so the check is meant for a
    // tree at rest.
    if (c->running_ != running_) return at + ": running state differs from its parent's";
    if (c->arrival_ >= nextArrival_) return at + ": arrival order from the future";
    arrivals.push_back(c->arrival_);
  }
  std::sort(arrivals.begin(), arrivals.end());
  if (std::adjacent_find(arrivals.begin(), arrivals.end()) != arrivals.end()) {
    return path + ": two children share an arrival order";
  }
  // A stale cache may hold pointers to destroyed nodes, so it is read only when sortedChildren()
  // would return it as it is.
  if (!sortDirty_ && sorted_.size() == children_.size()) {
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
      if (sorted_[i]->parent_ != this) return path + ": cached order holds a stranger";
      if (i > 0) {
        const Node* l = sorted_[i - 1];
        const Node* r = sorted_[i];
        if (l->localZ_ > r->localZ_ || (l->localZ_ == r->localZ_ && l->arrival_ > r->arrival_)) {
          return path + ": cached child order is not sorted (local z, then arrival)";
        }
      }
    }
  }
  // Strictly growing serials are what the binary search in stepActionsUpTo() relies on.
  for (std::size_t i = 1; i < actions_.size(); ++i) {
    if (actions_[i - 1].serial >= actions_[i].serial) return path + ": actions out of order";
  }
  for (const auto& c : children_) {
    std::string e = c->validateSubtree(path + "/" + c->name_);
    if (!e.empty()) return e;
  }
  return {};
}

}  // namespace stage
