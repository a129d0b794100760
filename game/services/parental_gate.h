#pragma once
// The parental gate: what only a grown-up may do (a link that leaves the game, the sound
// settings, deleting an album picture) goes through askGrownUp. With "parentalGate" false (the
// default) it is done at once. With it true a small panel over everything asks a sum written in
// words ("What is seven plus five?") with three numbered answers; the right one does it, a
// wrong one, the cross or the back key closes the panel and does nothing. While the panel is
// shown, and for half a second after, it takes every touch (nothing below sees one); while shown
// it holds the touch lock; the trace
// records "gate" events: shown, passed, refused.
//
// The gate is a layer of the running scene, made on first use and kept (hidden) for the next
// question. Its answer buttons carry their member names: `rightAnswerButton`,
// `wrongAnswerButton0`, `wrongAnswerButton1`, and the cross `gateCross`.

#include <array>
#include <functional>
#include <memory>

#include "services/back_key_panel.h"
#include "services/music.h"
#include "stage/geometry.h"
#include "stage/layer.h"

namespace stage {
class Sprite;
class Stage;
struct Touch;
}  // namespace stage

namespace stablestyle {

// Runs `then` at once with the gate off; with it on, when a grown-up has answered.
void askGrownUp(stage::Stage& stage, std::function<void()> then);
bool isParentalGateOn(stage::Stage& stage);

class ParentalGate : public stage::Layer, public Music, public BackKeyPanel {
 public:
  // The gate of the running scene, added to it on first use; null without a running scene.
  static ParentalGate* of(stage::Stage& stage);
  explicit ParentalGate(stage::Stage& stage) : Music(stage) {}

  bool init() override;
  // Shows the panel with a question drawn at random; `passed` runs on the right answer. While
  // a question is open another one is not asked.
  void ask(std::function<void()> passed);
  bool isShown() const { return shown; }
  bool onTouchBegan(stage::Touch* touch);

  bool takesBackKey() const override { return shown; }
  void onBackKey() override;

 private:
  stage::Sprite* addPart(const char* picture, const char* name, stage::Vec2 position);
  void pass();
  void refuse(const char* by);
  void close();
  void traceGate(const char* state, const char* by = nullptr);

  stage::Sprite* dimmer = nullptr;
  stage::Sprite* gatePanel = nullptr;
  stage::Sprite* gateQuestion = nullptr;
  stage::Sprite* rightAnswerButton = nullptr;
  std::array<stage::Sprite*, 2> wrongAnswerButtons{};
  stage::Sprite* gateCross = nullptr;
  std::function<void()> onPassed;
  bool shown = false;
  // The touch lock as it was when the panel came up; closing gives it back.
  bool touchWasEnabled = true;
  // Stage time of the last close; touches in the half second after it are still the gate's.
  double closedAt = -1;
};

}  // namespace stablestyle
