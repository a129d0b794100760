// The event dispatcher. Each dispatch works on a snapshot of the listeners in priority order;
// adds and removals made by handlers are queued until the outermost dispatch ends, and a
// listener removed meanwhile is skipped for the rest of it. A node-bound listener is active
// only while its node is alive and running, and its node is kept alive through each call.

#include "stage/event_dispatcher.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "stage/node.h"
#include "stage/scene.h"

namespace stage {

namespace {

// The bound node, alive, when the listener may receive events now; `ok` says whether it may.
struct Activity {
  bool ok = false;
  std::shared_ptr<Node> node;
};

// Calls a handler through a copy: the handler may replace or clear itself while it runs.
template <class Handler, class... Args>
auto call(const Handler& handler, Args&&... args) {
  const Handler copy = handler;
  return copy(std::forward<Args>(args)...);
}

}  // namespace

class EventDispatcher::DispatchScope {
 public:
  explicit DispatchScope(EventDispatcher& d) : d_(d) { ++d_.dispatching_; }
  ~DispatchScope() {
    if (--d_.dispatching_ == 0) d_.flushPending();
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

  // Checked right before each call: a handler may have removed, disabled or unbound it.
  static Activity activity(const EventListener& l) {
    if (!l.registered_ || l.removed_ || !l.enabled_) return {};
    if (!l.nodeBound_) return {true, nullptr};
    auto node = l.node_.lock();
    if (!node || !node->isRunning()) return {};
    return {true, std::move(node)};
  }

 private:
  EventDispatcher& d_;
};

// --- registration -------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(
    std::shared_ptr<EventListener> listener, Node* node) {
  if (!listener || !node || listener->registered_) return;
  listener->nodeBound_ = true;
  listener->node_ = node->weak_from_this();
  listener->fixedPriority_ = 0;
  add(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener,
                                                        int priority) {
  if (!listener || listener->registered_) return;
  listener->nodeBound_ = false;
  listener->node_.reset();
  listener->fixedPriority_ = priority == 0 ? 1 : priority;
  add(std::move(listener));
}

void EventDispatcher::add(std::shared_ptr<EventListener> listener) {
  listener->registered_ = true;
  listener->order_ = nextOrder_++;
  if (dispatching_ > 0) {
    // Takes effect after the dispatch; a listener removed earlier in it stays silent till then.
    pendingAdd_.push_back(std::move(listener));
  } else {
    listener->removed_ = false;
    listeners_.push_back(std::move(listener));
  }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  listener->registered_ = false;
  listener->removed_ = true;
  auto same = [listener](const auto& l) { return l.get() == listener; };
  std::erase_if(pendingAdd_, same);
  if (dispatching_ > 0) return;  // the end of the dispatch drops it and its claims
  std::erase_if(listeners_, same);
  dropStaleClaims();
}

void EventDispatcher::removeEventListenersForKind(EventListener::Kind kind) {
  std::vector<EventListener*> doomed;
  for (const auto& l : listeners_) {
    if (l->kind() == kind) doomed.push_back(l.get());
  }
  for (const auto& l : pendingAdd_) {
    if (l->kind() == kind) doomed.push_back(l.get());
  }
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> doomed;
  for (const auto& l : listeners_) doomed.push_back(l.get());
  for (const auto& l : pendingAdd_) doomed.push_back(l.get());
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::dropListenersOfGoneNodes() {
  if (dispatching_ == 0) dropDead();  // else the end of the dispatch does
}

// Drops removed listeners and those whose node died.
void EventDispatcher::dropDead() {
  const auto before = listeners_.size();
  std::erase_if(listeners_, [](const auto& l) {
    if (l->nodeBound_ && l->node_.expired()) l->registered_ = false;
    return l->removed_ || !l->registered_;
  });
  if (listeners_.size() != before) dropStaleClaims();
}

// Drops the dead listeners, then lets the queued adds in.
void EventDispatcher::flushPending() {
  dropDead();
  auto adds = std::move(pendingAdd_);
  pendingAdd_.clear();
  for (auto& l : adds) {
    l->removed_ = false;
    listeners_.push_back(std::move(l));
  }
  dropStaleClaims();
}

// A touch claimed by a listener that is no longer registered has no claimer any more.
void EventDispatcher::dropStaleClaims() {
  for (auto& [id, state] : touches_) {
    auto claimer = state.claimer.lock();
    if (claimer && !claimer->registered_) state.claimer.reset();
  }
}

// --- order --------------------------------------------------------------------------------

namespace {

// Numbers every node of the tree in drawing order: negative local z before the parent, then
// the parent, then the rest (visible or not: order does not depend on visibility).
void numberInDrawingOrder(const Node& node, std::unordered_map<const Node*, std::size_t>& seq,
                          std::size_t& next) {
  const auto& kids = node.sortedChildren();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
    numberInDrawingOrder(*kids[i], seq, next);
  if (auto it = seq.find(&node); it != seq.end()) it->second = next;
  ++next;
  for (; i < kids.size(); ++i) numberInDrawingOrder(*kids[i], seq, next);
}

}  // namespace

EventDispatcher::Ordered EventDispatcher::ordered(Scene* scene, EventListener::Kind kind) const {
  Ordered below, bound, above;
  for (const auto& l : listeners_) {
    if (l->kind() != kind || !DispatchScope::activity(*l).ok) continue;
    (l->nodeBound_ ? bound : l->fixedPriority_ < 0 ? below : above).push_back(l);
  }
  auto byPriority = [](const auto& x, const auto& y) {
    return std::tie(x->fixedPriority_, x->order_) < std::tie(y->fixedPriority_, y->order_);
  };
  std::sort(below.begin(), below.end(), byPriority);
  std::sort(above.begin(), above.end(), byPriority);

  if (!bound.empty()) {
    constexpr std::size_t kNotInScene = static_cast<std::size_t>(-1);
    std::unordered_map<const Node*, std::size_t> seq;
    std::vector<std::pair<std::shared_ptr<EventListener>, std::shared_ptr<Node>>> keyed;
    for (const auto& l : bound) {
      auto node = l->node_.lock();
      seq.emplace(node.get(), kNotInScene);
      keyed.emplace_back(l, std::move(node));
    }
    std::size_t next = 0;
    if (scene) numberInDrawingOrder(*scene, seq, next);
    std::erase_if(keyed, [&](const auto& k) { return seq[k.second.get()] == kNotInScene; });
    // Topmost first: the reverse of drawing order, global z-order included.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
      const float zx = x.second->globalZOrder(), zy = y.second->globalZOrder();
      if (zx != zy) return zx > zy;
      const std::size_t sx = seq[x.second.get()], sy = seq[y.second.get()];
      if (sx != sy) return sx > sy;
      return x.first->order_ < y.first->order_;
    });
    bound.clear();
    for (auto& k : keyed) bound.push_back(std::move(k.first));
  }

  Ordered all = std::move(below);
  all.insert(all.end(), bound.begin(), bound.end());
  all.insert(all.end(), above.begin(), above.end());
  return all;
}

// --- touches ------------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 location) {
  if (phase == TouchPhase::began) {
    TouchState fresh;
    fresh.touch = {id, location, location, location};
    touches_[id] = std::move(fresh);
  } else {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // its began was never dispatched
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
  }
  {
    DispatchScope scope(*this);
    TouchState& state = touches_[id];
    if (phase == TouchPhase::began) {
      offerBegan(scene, state);
    } else if (auto claimer = state.claimer.lock()) {
      auto& l = static_cast<EventListenerTouchOneByOne&>(*claimer);
      const Activity a = DispatchScope::activity(l);
      const auto& handler = phase == TouchPhase::moved   ? l.onTouchMoved
                            : phase == TouchPhase::ended ? l.onTouchEnded
                                                         : l.onTouchCancelled;
      if (a.ok && handler) call(handler, &state.touch);
    }
    if (!state.swallowed) sendToMultiTouch(scene, phase, state);
  }
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) touches_.erase(id);
}

// The first one-at-a-time listener that returns true claims the touch; if it swallows, the
// listeners after it do not see the touch at all.
void EventDispatcher::offerBegan(Scene* scene, TouchState& state) {
  for (const auto& listener : ordered(scene, EventListener::Kind::touchOneByOne)) {
    auto& l = static_cast<EventListenerTouchOneByOne&>(*listener);
    const Activity a = DispatchScope::activity(l);
    if (!a.ok || !l.onTouchBegan) continue;
    const bool claims = call(l.onTouchBegan, &state.touch);
    if (!claims || !state.claimer.expired()) continue;
    state.claimer = listener;
    if (l.swallowTouches()) {
      state.swallowed = true;
      return;
    }
  }
}

void EventDispatcher::sendToMultiTouch(Scene* scene, TouchPhase phase, TouchState& state) {
  const std::vector<Touch*> touches{&state.touch};
  for (const auto& listener : ordered(scene, EventListener::Kind::touchAllAtOnce)) {
    auto& l = static_cast<EventListenerTouchAllAtOnce&>(*listener);
    const Activity a = DispatchScope::activity(l);
    const auto& handler = phase == TouchPhase::began   ? l.onTouchesBegan
                          : phase == TouchPhase::moved ? l.onTouchesMoved
                          : phase == TouchPhase::ended ? l.onTouchesEnded
                                                       : l.onTouchesCancelled;
    if (a.ok && handler) call(handler, touches);
  }
}

// --- keys and acceleration ----------------------------------------------------------------

void EventDispatcher::dispatchKey(Scene* scene, KeyCode key, bool pressed) {
  DispatchScope scope(*this);
  for (const auto& listener : ordered(scene, EventListener::Kind::keyboard)) {
    auto& l = static_cast<EventListenerKeyboard&>(*listener);
    const Activity a = DispatchScope::activity(l);
    const auto& handler = pressed ? l.onKeyPressed : l.onKeyReleased;
    if (a.ok && handler) call(handler, key);
  }
}

void EventDispatcher::dispatchAcceleration(Scene* scene, const Acceleration& acc) {
  DispatchScope scope(*this);
  for (const auto& listener : ordered(scene, EventListener::Kind::acceleration)) {
    auto& l = static_cast<EventListenerAcceleration&>(*listener);
    const Activity a = DispatchScope::activity(l);
    if (a.ok && l.onAcceleration) call(l.onAcceleration, acc);
  }
}

// --- inspection ---------------------------------------------------------------------------

std::size_t EventDispatcher::listenerCount() const {
  auto alive = [](const auto& l) {
    return l->registered_ && !l->removed_ && !(l->nodeBound_ && l->node_.expired());
  };
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), alive) +
                                  std::count_if(pendingAdd_.begin(), pendingAdd_.end(), alive));
}

std::string EventDispatcher::validate() const {
  if (dispatching_ == 0 && !pendingAdd_.empty()) return "dispatcher: adds left queued";
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    const EventListener& l = *listeners_[i];
    if (dispatching_ == 0 && (l.removed_ || !l.registered_)) {
      return "dispatcher: a removed listener is still registered";
    }
    if (l.nodeBound_ != (l.fixedPriority_ == 0)) return "dispatcher: priority 0 is for nodes";
    for (std::size_t j = i + 1; j < listeners_.size(); ++j) {
      if (listeners_[j].get() == &l) return "dispatcher: a listener is registered twice";
    }
    if (l.nodeBound_ && DispatchScope::activity(l).ok) {
      auto node = l.node_.lock();
      if (!node || !node->isRunning()) return "dispatcher: a listener of a dead node is active";
    }
  }
  for (const auto& [id, state] : touches_) {
    if (state.touch.id != id) return "dispatcher: a touch is filed under another id";
    auto claimer = state.claimer.lock();
    if (!claimer) continue;
    if (claimer->kind() != EventListener::Kind::touchOneByOne) {
      return "dispatcher: a touch is claimed by a listener that cannot claim";
    }
    if (dispatching_ == 0 &&
        std::find(listeners_.begin(), listeners_.end(), claimer) == listeners_.end()) {
      return "dispatcher: a touch is claimed by a listener that is not registered";
    }
  }
  return {};
}

}  // namespace stage
