// The actions the game composes. Composites step their parts with what is left of the frame's
// time and check, after every part, that the part's callbacks did not stop or restart them.

#include "stage/actions.h"

#include <algorithm>
#include <cmath>

#include "stage/node.h"
#include "stage/progress_bar.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/texture_cache.h"

namespace stage {

namespace {

// Starting an action stores its target and, for a tween, the value it begins from. Each step then
// turns elapsed time into a progress from 0 to 1, and update writes the blend of start and goal to
// the node. Composites start and step their parts themselves, passing on the time that a finished
// part returns. Both starting and stopping raise runs_, so a composite compares it with a copy
// taken before stepping to learn that a callback interfered. Clones carry the settings but no
// progress.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds before the cast, which would otherwise cut the fraction off: halfway from 0 to 255 is
// 127.5 and gives 128. The clamp keeps the cast within a byte when t lies outside 0..1.
std::uint8_t lerpChannel(std::uint8_t a, std::uint8_t b, float t) {
  const float v = std::round(lerp(a, b, t));
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

double cubicInOut(double t) {
  if (t < 0.5) return 4 * t * t * t;
  const double u = -2 * t + 2;
  return 1 - u * u * u / 2;
}

// --- delay and call -----------------------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(double seconds) {
  return std::make_shared<DelayTime>(seconds);
}

std::shared_ptr<Action> DelayTime::clone() const { return create(duration_); }

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return std::make_shared<CallFunc>(std::move(fn));
}

// Clearing done_ lets a repeat run the function again in each round.
void CallFunc::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

// Takes no time. The function runs from a copy: it may drop the last owner of this action.
double CallFunc::step(double dt) {
  if (done_) return dt;
  // Set before the call, so that a step reached again from inside the function returns at once
  // instead of calling it twice.
  done_ = true;
  if (fn_) {
    const std::function<void()> fn = fn_;
    fn();
  }
  // Reads only the parameter, as the members may be gone after the call.
  return dt;
}

std::shared_ptr<Action> CallFunc::clone() const { return create(fn_); }

// --- sequence and spawn -------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<Action>> actions) {
  // Null parts are dropped here because the methods below dereference every part unchecked. A
  // sequence left empty hands all its time back.
  std::erase(actions, nullptr);
  return std::make_shared<Sequence>(std::move(actions));
}

void Sequence::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  index_ = 0;
  // Only the first part starts now. The others start in step when their turn comes, so a tween
  // reads its start value after the parts before it have moved the node.
  if (!actions_.empty()) actions_.front()->startWithTarget(target);
}

// Each part gets what its predecessor left of dt, so several parts may finish in one frame.
double Sequence::step(double dt) {
  const std::uint64_t run = runs_;
  double rest = dt;
  while (index_ < actions_.size()) {
    // This copy of the pointer keeps the part alive through its own step.
    const std::shared_ptr<Action> current = actions_[index_];
    rest = current->step(rest);
    // Must come before index_ is touched: a restart from a callback has set it back to 0, and
    // counting on from there would skip the first part.
    if (runs_ != run) return 0;
    if (!current->isDone()) return 0;
    if (++index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
  }
  // With parts of 0.2 and 0.1 seconds and a dt of 0.5, the first leaves 0.3, the second 0.2, and
  // 0.2 is returned.
  return rest;
}

void Sequence::stop() {
  // Only the current part can be running: those before it are finished and those after it have not
  // started.
  if (index_ < actions_.size() && !actions_[index_]->isDone()) actions_[index_]->stop();
  Action::stop();
}

std::shared_ptr<Action> Sequence::clone() const {
  std::vector<std::shared_ptr<Action>> copies;
  // Parts are cloned too, since each holds its own progress and target.
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(std::move(copies));
}

std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<Action>> actions) {
  std::erase(actions, nullptr);
  return std::make_shared<Spawn>(std::move(actions));
}

void Spawn::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  for (const auto& a : actions_) a->startWithTarget(target);
}

// Done with the frame time that the longest part left over.
double Spawn::step(double dt) {
  const std::uint64_t run = runs_;
  double rest = dt;
  bool allDone = true;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const std::shared_ptr<Action> part = actions_[i];
    // A part that finished in an earlier frame must not be stepped again, nor count towards the
    // time left over.
    if (part->isDone()) continue;
    // Every part gets the whole dt, not the rest, because the parts run side by side.
    const double left = part->step(dt);
    if (runs_ != run) return 0;
    if (part->isDone()) {
      // If two parts finish with 0.3 and 0.1 left, the longer one decides and 0.1 remains.
      rest = std::min(rest, left);
    } else {
      allDone = false;
    }
  }
  return allDone ? rest : 0;
}

bool Spawn::isDone() const {
  // True for an empty spawn as well, so it holds nothing up.
  return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isDone(); });
}

void Spawn::stop() {
  for (const auto& a : actions_) {
    if (!a->isDone()) a->stop();
  }
  Action::stop();
}

std::shared_ptr<Action> Spawn::clone() const {
  std::vector<std::shared_ptr<Action>> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(std::move(copies));
}

// --- property tweens ----------------------------------------------------------------------

std::shared_ptr<MoveTo> MoveTo::create(double seconds, Vec2 to) {
  return std::make_shared<MoveTo>(seconds, to);
}

void MoveTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // Read at the start, not at creation, so the move sets out from wherever the node is by then.
  if (target) from_ = target->position();
}

void MoveTo::update(float t) {
  // The target is null once the action is stopped, and a late update then writes nothing.
  if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

std::shared_ptr<Action> MoveTo::clone() const { return create(duration_, to_); }

std::shared_ptr<ScaleTo> ScaleTo::create(double seconds, float scale) {
  return create(seconds, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(double seconds, float sx, float sy) {
  return std::make_shared<ScaleTo>(seconds, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  if (target) {
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
  }
}

void ScaleTo::update(float t) {
  if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

std::shared_ptr<Action> ScaleTo::clone() const { return create(duration_, toX_, toY_); }

std::shared_ptr<TintTo> TintTo::create(double seconds, Color3 to) {
  return std::make_shared<TintTo>(seconds, to);
}

void TintTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  if (target) from_ = target->color();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor({lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t),
                     lerpChannel(from_.b, to_.b, t)});
}

std::shared_ptr<Action> TintTo::clone() const { return create(duration_, to_); }

std::shared_ptr<FadeIn> FadeIn::create(double seconds) { return std::make_shared<FadeIn>(seconds); }

void FadeIn::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  if (target) from_ = target->opacity();
}

// Fades from the opacity found at the start, not from 0: starting at 100, the halfway value is
// 177.5, rounded to 178.
void FadeIn::update(float t) {
  if (target_) target_->setOpacity(lerpChannel(from_, 255, t));
}

std::shared_ptr<Action> FadeIn::clone() const { return create(duration_); }

// --- frame animation ----------------------------------------------------------------------

std::shared_ptr<Animation> Animation::create(Stage& stage) {
  return std::make_shared<Animation>(stage);
}

// A picture that cannot be had adds no frame, so the ones after it move up.
void Animation::addSpriteFrameWithFile(const std::string& picture) {
  // The cache records a missing picture.
  if (auto texture = stage_.textures().get(picture)) frames_.push_back(texture);
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
  return std::make_shared<Animate>(std::move(animation));
}

// The base is initialised before the member, so the duration is read before the pointer is moved
// away.
Animate::Animate(std::shared_ptr<Animation> animation)
    : IntervalAction(animation ? animation->duration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // No frame has index -1, so the first update sets a picture even when it is frame 0.
  shown_ = -1;
}

// Frame floor(t * frames * loops) (a hair early, so that float progress lands on the frame
// boundaries the delays name), the last one at the end; the picture is set only when the frame
// changes.
void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || !animation_ || animation_->frames().empty()) return;
  const auto& frames = animation_->frames();
  // Zero loops count as one. Three frames looped twice make 6 units.
  const long units = static_cast<long>(frames.size()) * std::max(1u, animation_->loops());
  // With those 6 units, t = 0.5 gives unit 3, which is frame 0 of the second round; t = 1 gives 6,
  // clamped to 5, which is frame 2.
  const long unit = std::clamp(
      static_cast<long>(std::floor(static_cast<double>(t) * static_cast<double>(units) + 1e-4)), 0L,
      units - 1);
  const long frame = unit % static_cast<long>(frames.size());
  if (frame == shown_) return;
  shown_ = frame;
  sprite->setTexture(frames[static_cast<std::size_t>(frame)]);
}

std::shared_ptr<Action> Animate::clone() const { return create(animation_); }

// --- repeats ------------------------------------------------------------------------------

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<Action> action, unsigned times) {
  // A null result can be passed on to Sequence::create or Spawn::create, which drop it.
  if (!action) return nullptr;
  return std::make_shared<Repeat>(std::move(action), times);
}

void Repeat::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  count_ = 0;
  // With zero times the inner action never starts, and step returns all its time.
  if (times_ > 0) inner_->startWithTarget(target);
}

double Repeat::step(double dt) {
  const std::uint64_t run = runs_;
  double rest = dt;
  while (count_ < times_) {
    const double before = rest;
    rest = inner_->step(rest);
    if (runs_ != run || !inner_->isDone()) return 0;
    // Returns before the restart below, so the inner action stays finished after the last round.
    if (++count_ >= times_) return rest;
    // Restarted before the check for a round without time, so the next frame finds it ready to
    // step. An instant call repeated 3 times thus runs over three frames.
    inner_->startWithTarget(target_);
    if (rest >= before) return 0;  // a round without time: the next one waits a frame
  }
  return rest;
}

void Repeat::stop() {
  if (count_ < times_ && !inner_->isDone()) inner_->stop();
  Action::stop();
}

std::shared_ptr<Action> Repeat::clone() const { return create(inner_->clone(), times_); }

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<Action> action) {
  if (!action) return nullptr;
  return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
  const std::uint64_t run = runs_;
  double rest = dt;
  // The loop ends for this frame when the inner action still needs time, when a callback stopped
  // or restarted this one, or when a round used no time. With dt 0.25 and a round of 0.1, two
  // rounds finish and the third gets 0.05.
  for (;;) {
    const double before = rest;
    rest = inner_->step(rest);
    if (runs_ != run || !inner_->isDone()) return 0;
    inner_->startWithTarget(target_);
    // Without this, an inner action that takes no time would keep the loop going forever within
    // one frame.
    if (rest >= before) return 0;
  }
}

void RepeatForever::stop() {
  if (!inner_->isDone()) inner_->stop();
  Action::stop();
}

std::shared_ptr<Action> RepeatForever::clone() const { return create(inner_->clone()); }

// --- easing and progress ------------------------------------------------------------------

std::shared_ptr<EaseCubicInOut> EaseCubicInOut::create(std::shared_ptr<IntervalAction> inner) {
  if (!inner) return nullptr;
  return std::make_shared<EaseCubicInOut>(std::move(inner));
}

EaseCubicInOut::EaseCubicInOut(std::shared_ptr<IntervalAction> inner)
    : IntervalAction(inner ? inner->duration() : 0), inner_(std::move(inner)) {}

void EaseCubicInOut::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // The inner action is started for its target and start values; its step is never called from
  // here.
  inner_->startWithTarget(target);
}

// Drives the inner action by progress alone, so its own elapsed time and done flag do not advance.
void EaseCubicInOut::update(float t) { inner_->update(static_cast<float>(cubicInOut(t))); }

void EaseCubicInOut::stop() {
  // Stopped without asking isDone, which says nothing useful here because the inner action is
  // never stepped.
  inner_->stop();
  IntervalAction::stop();
}

std::shared_ptr<Action> EaseCubicInOut::clone() const {
  // The cast relies on the clone of an IntervalAction being an IntervalAction too; a new subclass
  // must keep to that.
  return create(std::static_pointer_cast<IntervalAction>(inner_->clone()));
}

std::shared_ptr<ProgressTo> ProgressTo::create(double seconds, float to) {
  return std::make_shared<ProgressTo>(seconds, to);
}

void ProgressTo::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // On a target that is not a progress bar the action only lets its time pass.
  if (auto* bar = dynamic_cast<ProgressBar*>(target)) from_ = bar->percentage();
}

void ProgressTo::update(float t) {
  if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(lerp(from_, to_, t));
}

std::shared_ptr<Action> ProgressTo::clone() const { return create(duration_, to_); }

// --- after --------------------------------------------------------------------------------

Action* after(Node* node, double seconds, std::function<void()> fn) {
  // Without a node nothing is scheduled and the function is never called.
  if (!node) return nullptr;
  return node->runAction(
      Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn))));
}

}  // namespace stage
