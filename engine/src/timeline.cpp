// A timeline runs as a never-finishing action on its node: it resolves its tracks below that
// node when started and writes the selected tracks' values at the current frame.

#include "stage/timeline.h"

#include <algorithm>
#include <cmath>

#include "stage/actions.h"
#include "stage/node.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "timeline_data.h"

namespace stage {

namespace {

// Frames count as reached within the time tolerance.
constexpr double kFrameTolerance = kTimeTolerance * Timeline::kFramesPerSecond;

// The keys around `frame` and the eased share of the way from the first to the second.
struct Sample {
  std::size_t key = 0;  // the key at or before the frame (the first key before it)
  const TrackKey* from = nullptr;
  const TrackKey* to = nullptr;
  double t = 0;
};

Sample sample(const Track& track, double frame) {
  const auto& keys = track.keys;
  if (frame <= keys.front().frame) return {0, &keys.front(), &keys.front(), 0};
  if (frame >= keys.back().frame) return {keys.size() - 1, &keys.back(), &keys.back(), 0};
  const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](double f, const TrackKey& k) { return f < k.frame; });
  const TrackKey& from = *(next - 1);
  const double t = (frame - from.frame) / (next->frame - from.frame);
  Sample s{static_cast<std::size_t>(next - 1 - keys.begin()), &from, &*next, t};
  switch (from.ease) {
    case KeyEase::Linear:
      break;
    case KeyEase::EaseInOut:
      s.t = cubicInOut(t);
      break;
    case KeyEase::Hold:
      s.t = 0;
      break;
  }
  return s;
}

float mix(const Sample& s, int i) {
  return static_cast<float>(s.from->v[i] + (s.to->v[i] - s.from->v[i]) * s.t);
}

std::uint8_t mixChannel(const Sample& s, int i) {
  return static_cast<std::uint8_t>(std::clamp(std::round(mix(s, i)), 0.0f, 255.0f));
}

}  // namespace

Timeline::Timeline(std::shared_ptr<const TimelineData> data, Stage* stage)
    : data_(data ? std::move(data) : std::make_shared<const TimelineData>()), stage_(stage) {}

void Timeline::recordMissing(const char* kind, const std::string& name) const {
  Stage* stage = stage_ ? stage_ : target_ ? target_->findStage() : nullptr;
  if (stage) stage->missing().record(kind, name);
}

// Resolves each track's node; a node that is not there is recorded once per path and skipped.
void Timeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  trackNodes_.assign(data_->tracks.size(), {});
  if (!target) return;
  std::vector<std::string> missed;
  for (std::size_t i = 0; i < data_->tracks.size(); ++i) {
    const std::string& path = data_->tracks[i].node;
    Node* node = path.empty() ? target : target->findByPath(path);
    if (node) {
      trackNodes_[i] = node->weak_from_this();
    } else if (std::find(missed.begin(), missed.end(), path) == missed.end()) {
      missed.push_back(path);
      recordMissing("node", path);
    }
  }
  if (shown_) {
    pictureKey_.assign(data_->tracks.size(), -1);
    apply(frame_);
  }
}

void Timeline::select(int start, int end) {
  selected_.clear();
  for (std::size_t i = 0; i < data_->tracks.size(); ++i) {
    if (data_->tracks[i].touches(start, end)) selected_.push_back(i);
  }
  pictureKey_.assign(data_->tracks.size(), -1);
}

void Timeline::play(const std::string& animation, bool loop) {
  const AnimationRange* range = data_->find(animation);
  if (!range) {
    recordMissing("animation", animation);
    return;
  }
  animation_ = range->name;
  start_ = range->start;
  end_ = range->end;
  frame_ = start_;
  loop_ = loop;
  playing_ = true;
  shown_ = true;
  pausedAt_ = false;
  select(start_, end_);
  apply(frame_);
}

void Timeline::gotoFrameAndPause(int frame) {
  animation_.clear();
  start_ = std::max(0, frame);
  end_ = std::max(start_, data_->lastFrame());
  frame_ = start_;
  loop_ = false;
  playing_ = false;
  shown_ = true;
  pausedAt_ = true;
  select(start_, start_);
  apply(frame_);
}

void Timeline::gotoFrameAndPlay(int frame, bool loop) {
  gotoFrameAndPause(frame);
  pausedAt_ = false;
  loop_ = loop;
  playing_ = true;
  select(start_, end_);
  apply(frame_);
}

void Timeline::pause() { playing_ = false; }

void Timeline::resume() {
  if (!shown_ || (!loop_ && frame_ >= end_ - kFrameTolerance)) return;
  if (pausedAt_) {
    pausedAt_ = false;
    select(start_, end_);
  }
  playing_ = true;
}

void Timeline::stopPlaying() { playing_ = false; }

int Timeline::currentFrame() const {
  return static_cast<int>(std::floor(frame_ + kFrameTolerance));
}

bool Timeline::hasAnimation(const std::string& name) const { return data_->find(name) != nullptr; }

// Advances the frame with stage time. A once-played animation ends exactly on its last frame;
// the end callback may play another one at once.
double Timeline::step(double dt) {
  if (!playing_ || !target_) return 0;
  frame_ += dt * kFramesPerSecond;
  if (!loop_ && frame_ >= end_ - kFrameTolerance) {
    frame_ = end_;
    playing_ = false;
    apply(frame_);
    if (onEnd_) {
      const auto onEnd = onEnd_;
      const std::string finished = animation_;
      onEnd(finished);
    }
    return 0;
  }
  if (frame_ > end_ + kFrameTolerance) {
    const double period = end_ - start_;
    frame_ = period > 0 ? start_ + std::fmod(frame_ - start_, period) : start_;
  }
  apply(frame_);
  return 0;
}

std::shared_ptr<Action> Timeline::clone() const { return std::make_shared<Timeline>(data_); }

void Timeline::apply(double frame) {
  for (std::size_t i : selected_) applyTrack(i, frame);
}

void Timeline::applyTrack(std::size_t index, double frame) {
  if (index >= trackNodes_.size()) return;  // not started yet
  const std::shared_ptr<Node> node = trackNodes_[index].lock();
  if (!node) return;
  const Track& track = data_->tracks[index];
  const Sample s = sample(track, frame);
  switch (track.property) {
    case TrackProperty::Position:
      node->setPosition(mix(s, 0), mix(s, 1));
      break;
    case TrackProperty::Scale:
      node->setScale(mix(s, 0), mix(s, 1));
      break;
    case TrackProperty::Rotation:
      node->setRotation(mix(s, 0));
      break;
    case TrackProperty::Opacity:
      node->setOpacity(mixChannel(s, 0));
      break;
    case TrackProperty::Color:
      node->setColor({mixChannel(s, 0), mixChannel(s, 1), mixChannel(s, 2)});
      break;
    case TrackProperty::Visible:
      node->setVisible(s.from->flag);
      break;
    case TrackProperty::Picture:
      // Set when the shown key changes, so a missing picture is recorded once per key.
      if (pictureKey_[index] != static_cast<long>(s.key)) {
        pictureKey_[index] = static_cast<long>(s.key);
        if (auto* sprite = dynamic_cast<Sprite*>(node.get())) sprite->setTexture(s.from->picture);
      }
      break;
  }
}

}  // namespace stage
