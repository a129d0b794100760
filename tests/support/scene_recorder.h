#pragma once
// Recorders for scene-graph tests: nodes and scenes that write every hook they get into one
// shared log ("a:enter", "a:finish", "a:exit", "a:update"), and a counting action, so that one
// assertion compares a whole order of callbacks.

#include <memory>
#include <string>
#include <vector>

#include "stage/action.h"
#include "stage/layer.h"
#include "stage/node.h"
#include "stage/scene.h"
#include "stage/stage.h"

namespace stagetest {

using Log = std::vector<std::string>;

template <class Base>
class Recording : public Base {
 public:
  Recording(std::string tag, Log& log, bool logUpdates = false)
      : log_(log), logUpdates_(logUpdates) {
    this->setName(std::move(tag));
  }
  void onEnter() override {
    log_.push_back(this->name() + ":enter");
    Base::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    log_.push_back(this->name() + ":finish");
    Base::onEnterTransitionDidFinish();
  }
  void onExit() override {
    Base::onExit();
    log_.push_back(this->name() + ":exit");
  }
  void update(float dt) override {
    if (logUpdates_) log_.push_back(this->name() + ":update");
    Base::update(dt);
  }

 private:
  Log& log_;
  bool logUpdates_;
};

using RecordingNode = Recording<stage::Node>;
using RecordingScene = Recording<stage::Scene>;
using RecordingLayer = Recording<stage::Layer>;

template <class T = RecordingNode>
std::shared_ptr<T> recording(const std::string& tag, Log& log, bool logUpdates = false) {
  return std::make_shared<T>(tag, log, logUpdates);
}

// Never done; writes down the stage frame of every step and the dt it was given.
class CountingAction : public stage::Action {
 public:
  struct Step {
    std::uint64_t frame;
    double dt;
  };
  double step(double dt) override {
    stage::Stage* stage = target() ? target()->findStage() : nullptr;
    steps.push_back({stage ? stage->frame() : 0, dt});
    return 0;
  }
  bool isDone() const override { return false; }
  std::shared_ptr<stage::Action> clone() const override {
    return std::make_shared<CountingAction>();
  }
  std::vector<Step> steps;
};

}  // namespace stagetest
