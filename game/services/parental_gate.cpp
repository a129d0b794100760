#include "services/parental_gate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/grown_up_names.h"
#include "services/music_names.h"
#include "services/panel_parts.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace grown_up_names;

namespace {

// Where the parts sit, in design points: the panel's middle is the screen's.
constexpr stage::Vec2 kCentre{480, 320};
constexpr std::array<stage::Vec2, 3> kQuestionLines = {{{480, 494}, {480, 452}, {480, 408}}};
constexpr std::array<stage::Vec2, 2> kBoxSlots = {{{440, 322}, {520, 322}}};
constexpr stage::Vec2 kDeletePosition{624, 322};
// Two rows of five keys, 1 to 5 over 6 to 9 and 0, as on a phone's number row.
constexpr std::array<int, 10> kKeyOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
constexpr float kKeysLeft = 288, kKeyStep = 96, kTopRow = 220, kBottomRow = 124;
constexpr stage::Vec2 kLockedPosition{480, 452};
constexpr stage::Vec2 kSecondsPosition{480, 240};
constexpr stage::Vec2 kCrossPosition{812, 582};
// The answer has two digits: the second one typed is the attempt.
constexpr std::size_t kAnswerDigits = 2;
// A second tap of a quick double tap on a key lands on nothing below.
constexpr double kAfterCloseSeconds = 0.5;

}  // namespace

bool isParentalGateOn(stage::Stage& stage) {
  return stage.settings().getBool(kParentalGateKey, false);
}

void askGrownUp(stage::Stage& stage, std::function<void()> then) {
  if (!isParentalGateOn(stage)) {
    then();
    return;
  }
  if (ParentalGate* gate = ParentalGate::of(stage)) gate->ask(std::move(then));
}

ParentalGate* ParentalGate::of(stage::Stage& stage) {
  stage::Scene* scene = stage.runningScene();
  if (scene == nullptr) return nullptr;
  if (auto* gate = dynamic_cast<ParentalGate*>(scene->childByName(kGateLayerName))) return gate;
  std::shared_ptr<ParentalGate> gate = stage::createNode<ParentalGate>(stage);
  if (gate == nullptr) return nullptr;
  ParentalGate* made = gate.get();
  scene->addChild(gate, kGateLocalZ);
  return made;
}

bool ParentalGate::init() {
  if (!stage::Layer::init()) return false;
  setName(kGateLayerName);
  setVisible(false);
  setGlobalZOrder(kGateGlobalZ);

  dimmer = addPart(kDimmerPicture, "gateDimmer", kCentre);
  gatePanel = addPart(kGatePanelPicture, "gatePanel", kCentre);
  questionLines[0] = addPart(kGateWhatIsPicture, "gateWhatIs", kQuestionLines[0]);
  questionLines[1] =
      addPart(gateNumberPicture(kGateLowestNumber), "gateFirstNumber", kQuestionLines[1]);
  questionLines[2] =
      addPart(gatePlusPicture(kGateLowestNumber), "gateSecondNumber", kQuestionLines[2]);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i] = addPart(kGateBoxPicture, "gateBox" + std::to_string(i), kBoxSlots[i]);
  }
  addKeypad();
  gateDelete = addPart(kGateDeletePicture, "gateDelete", kDeletePosition);
  gateLocked = addPart(kGateLockedPicture, "gateLocked", kLockedPosition);
  gateSeconds = addPart(kGateSecondsPicture, "gateSeconds", kSecondsPosition);
  gateCross = addPart(kCrossPicture, "gateCross", kCrossPosition);
  showMode(Mode::hidden);

  listenToTouchDowns(stage(), this);
  return true;
}

// Global z-order belongs to one node, so every part carries the gate's own.
stage::Sprite* ParentalGate::addPart(const std::string& picture, const std::string& name,
                                     stage::Vec2 position) {
  stage::Sprite* sprite = addNamedSprite(stage(), this, picture.c_str(), name, position);
  sprite->setGlobalZOrder(kGateGlobalZ);
  return sprite;
}

void ParentalGate::addKeypad() {
  for (std::size_t slot = 0; slot < kKeyOrder.size(); ++slot) {
    const int digit = kKeyOrder[slot];
    const stage::Vec2 at{kKeysLeft + kKeyStep * static_cast<float>(slot % 5),
                         slot < 5 ? kTopRow : kBottomRow};
    keys[digit] = addPart(gateKeyPicture(digit), "gateKey" + std::to_string(digit), at);
  }
}

void ParentalGate::ask(std::function<void()> passed) {
  if (isShown()) return;
  onPassed = std::move(passed);
  touchWasEnabled = isSceneTouchEnable();
  disableSceneTouch();
  setVisible(true);
  playEffect(music_names::kSelectionSound, false);
  const double locked = lock.secondsLeft();
  if (locked > 0) {
    showLock(nullptr, locked);
  } else {
    showQuestion();
  }
}

bool ParentalGate::onTouchBegan(stage::Touch* touch) {
  if (!isShown()) return stage().time() < closedAt + kAfterCloseSeconds;
  const stage::Vec2 point = touch->getLocation();
  if (gateCross->hitTestWhileVisible(point)) {
    refuse("cross");
  } else if (gateDelete->hitTestWhileVisible(point)) {
    takeBackDigit();
  } else {
    const auto key = std::find_if(keys.begin(), keys.end(), [point](const stage::Sprite* k) {
      return k->hitTestWhileVisible(point);
    });
    if (key != keys.end()) press(static_cast<int>(key - keys.begin()));
  }
  // Every touch while the panel is up is the gate's: nothing below sees it.
  return true;
}

void ParentalGate::update(float dt) {
  stage::Layer::update(dt);
  if (mode != Mode::locked) return;
  const double left = lock.secondsLeft();
  if (left > 0) {
    showLock(nullptr, left);
  } else {
    showQuestion();
  }
}

// No tap follows a key: the screen takes touches again at once.
void ParentalGate::onBackKey() {
  refuse("back");
  closedAt = -1;
}

// Another sum than the one asked last; the numbers come from the stage's seeded random source.
ParentalGate::Question ParentalGate::drawQuestion() {
  constexpr unsigned span = kGateHighestNumber - kGateLowestNumber + 1;
  Question next;
  do {
    next.first = kGateLowestNumber + static_cast<int>(stage().random()() % span);
    next.second = kGateLowestNumber + static_cast<int>(stage().random()() % span);
  } while (next == asked);
  return next;
}

void ParentalGate::showQuestion() {
  asked = drawQuestion();
  questionLines[1]->setTexture(gateNumberPicture(asked.first));
  questionLines[2]->setTexture(gatePlusPicture(asked.second));
  typed.clear();
  showInBoxes(typed);
  showMode(Mode::question);
  traceGate("shown");
}

// The boxes count the whole seconds left, rounded up (60 when it locks, 1 in its last second);
// traced when the notice comes up.
void ParentalGate::showLock(const char* by, double secondsLeft) {
  const int seconds = std::clamp(static_cast<int>(std::ceil(secondsLeft - 1e-6)), 1, 99);
  const bool comingUp = mode != Mode::locked;
  if (comingUp || seconds != secondsShown) showInBoxes({seconds / 10, seconds % 10});
  secondsShown = seconds;
  showMode(Mode::locked);
  if (comingUp) traceGate("locked", by, seconds);
}

void ParentalGate::showMode(Mode shown) {
  mode = shown;
  for (stage::Sprite* line : questionLines) line->setVisible(shown == Mode::question);
  for (stage::Sprite* key : keys) key->setVisible(shown == Mode::question);
  gateDelete->setVisible(shown == Mode::question);
  gateLocked->setVisible(shown == Mode::locked);
  gateSeconds->setVisible(shown == Mode::locked);
}

void ParentalGate::press(int digit) {
  playEffect(music_names::kSelectionSound, false);
  typed.push_back(digit);
  showInBoxes(typed);
  if (typed.size() < kAnswerDigits) return;
  if (typed[0] * 10 + typed[1] == asked.first + asked.second) {
    pass();
  } else {
    answerWrong();
  }
}

void ParentalGate::takeBackDigit() {
  if (typed.empty()) return;
  playEffect(music_names::kSelectionSound, false);
  typed.pop_back();
  showInBoxes(typed);
}

void ParentalGate::showInBoxes(const std::vector<int>& digits) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->setTexture(i < digits.size() ? gateBoxPicture(digits[i]) : kGateBoxPicture);
  }
}

void ParentalGate::pass() {
  lock.countRightAnswer();
  close();
  playEffect(music_names::kSelectionSound, false);
  traceGate("passed");
  std::function<void()> then = std::move(onPassed);
  onPassed = nullptr;
  if (then) then();
}

// The last wrong answer of a row locks the gate: the panel stays up and shows the lock, and
// asks again (for what it was asked) when the minute is over.
void ParentalGate::answerWrong() {
  if (lock.countWrongAnswer()) {
    showLock("answer", GateLock::kLockSeconds);
  } else {
    refuse("answer");
  }
}

void ParentalGate::refuse(const char* by) {
  close();
  onPassed = nullptr;
  traceGate("refused", by);
}

// Gives the touch lock back as it was, unless something released it meanwhile.
void ParentalGate::close() {
  mode = Mode::hidden;
  typed.clear();
  closedAt = stage().time();
  setVisible(false);
  if (touchWasEnabled) enableSceneTouch();
}

void ParentalGate::traceGate(const char* state, const char* by, int seconds) {
  stage::TraceFields fields = {{"state", state}};
  if (by != nullptr) fields["by"] = by;
  if (seconds >= 0) fields["seconds"] = seconds;
  stage().trace().emit(kGateEvent, std::move(fields));
}

}  // namespace stablestyle
