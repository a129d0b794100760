#pragma once
// The parental gate: what only a grown-up may do (a link that leaves the game, the privacy page,
// the sound settings, deleting an album picture) goes through askGrownUp. With "parentalGate"
// false (the default) it is done at once. With it true a panel over everything asks a sum of two
// numbers written in words ("What is / twenty-three / plus forty-one?"), another one each time,
// and takes the two digits of the answer on a keypad, so a random tap passes one attempt in a
// hundred and a child who cannot read cannot answer it by ear. The right answer does it; a wrong
// one, the cross or the back key closes the panel and does nothing. Three wrong answers in a
// row lock the gate for a minute (services/gate_lock.h): the panel then shows the lock and
// counts the seconds down instead of asking, and asks again when the minute is over. While the
// panel is shown, and for half a second after, it takes every touch (nothing below sees one);
// while shown it holds the touch lock. The trace records "gate" events (grown_up_names.h).
//
// The gate is a layer of the running scene, made on first use and kept (hidden) for the next
// question. Its parts carry their names: the keys `gateKey0` .. `gateKey9`, `gateDelete`, the
// boxes of the typed answer `gateBox0` and `gateBox1`, the cross `gateCross`, the question
// `gateWhatIs`, `gateFirstNumber`, `gateSecondNumber`, and the lock notice `gateLocked`.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/back_key_panel.h"
#include "services/gate_lock.h"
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
  explicit ParentalGate(stage::Stage& stage) : Music(stage), lock(stage) {}

  bool init() override;
  // Shows the panel, with a new question or, while the gate is locked, the lock; `passed` runs
  // on the right answer. While the panel is shown another asking is not taken.
  void ask(std::function<void()> passed);
  bool isShown() const { return mode != Mode::hidden; }
  bool isLocked() const { return mode == Mode::locked; }
  bool onTouchBegan(stage::Touch* touch);
  // Counts the lock's seconds down while it shows; asks when they are over.
  void update(float dt) override;

  bool takesBackKey() const override { return isShown(); }
  void onBackKey() override;

 private:
  enum class Mode { hidden, question, locked };
  // A sum of two numbers, each from kGateLowestNumber to kGateHighestNumber.
  struct Question {
    int first = 0;
    int second = 0;
    bool operator==(const Question&) const = default;
  };

  stage::Sprite* addPart(const std::string& picture, const std::string& name, stage::Vec2 position);
  void addKeypad();
  Question drawQuestion();
  void showQuestion();
  void showLock(const char* by, double secondsLeft);
  void showMode(Mode shown);
  void press(int digit);
  void takeBackDigit();
  void showInBoxes(const std::vector<int>& digits);
  void pass();
  void answerWrong();
  void refuse(const char* by);
  void close();
  void traceGate(const char* state, const char* by = nullptr, int seconds = -1);

  GateLock lock;
  stage::Sprite* dimmer = nullptr;
  stage::Sprite* gatePanel = nullptr;
  std::array<stage::Sprite*, 3> questionLines{};
  std::array<stage::Sprite*, 2> boxes{};
  std::array<stage::Sprite*, 10> keys{};
  stage::Sprite* gateDelete = nullptr;
  stage::Sprite* gateLocked = nullptr;
  stage::Sprite* gateSeconds = nullptr;
  stage::Sprite* gateCross = nullptr;
  std::function<void()> onPassed;
  Mode mode = Mode::hidden;
  Question asked;
  std::vector<int> typed;
  // The seconds the lock notice shows, so that the boxes change once a second.
  int secondsShown = -1;
  // The touch lock as it was when the panel came up; closing gives it back.
  bool touchWasEnabled = true;
  // Stage time of the last close; touches in the half second after it are still the gate's.
  double closedAt = -1;
};

}  // namespace stablestyle
