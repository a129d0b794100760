#include "services/parental_gate.h"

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

// A sum a grown-up reads in its picture, its answer and the two wrong ones shown beside it.
struct GateQuestion {
  int right;
  std::array<int, 2> wrong;
};

// Question n is drawn in gateQuestionPicture(n).
constexpr std::array<GateQuestion, 6> kGateQuestions = {{
    {12, {10, 15}},  // seven plus five
    {14, {12, 16}},  // six plus eight
    {13, {11, 15}},  // nine plus four
    {16, {14, 18}},  // eight plus eight
    {11, {13, 10}},  // five plus six
    {18, {16, 17}},  // nine plus nine
}};

constexpr stage::Vec2 kCentre{480, 320};
constexpr stage::Vec2 kQuestionPosition{480, 392};
constexpr std::array<stage::Vec2, 3> kAnswerSlots = {{{340, 250}, {480, 250}, {620, 250}}};
constexpr stage::Vec2 kCrossPosition{752, 500};
// A second tap of a quick double tap on an answer lands on nothing below.
constexpr double kAfterCloseSeconds = 0.5;

bool hits(const stage::Node* node, stage::Vec2 point) {
  return node != nullptr && node->boundingBox().contains(point);
}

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
  gateQuestion = addPart(gateQuestionPicture(0).c_str(), "gateQuestion", kQuestionPosition);
  rightAnswerButton = addPart(gateAnswerPicture(kGateQuestions[0].right).c_str(),
                              "rightAnswerButton", kAnswerSlots[0]);
  for (std::size_t i = 0; i < wrongAnswerButtons.size(); ++i) {
    wrongAnswerButtons[i] =
        addPart(gateAnswerPicture(kGateQuestions[0].wrong[i]).c_str(),
                ("wrongAnswerButton" + std::to_string(i)).c_str(), kAnswerSlots[i + 1]);
  }
  gateCross = addPart(kCrossPicture, "gateCross", kCrossPosition);

  listenToTouchDowns(stage(), this);
  return true;
}

// Global z-order belongs to one node, so every part carries the gate's own.
stage::Sprite* ParentalGate::addPart(const char* picture, const char* name, stage::Vec2 position) {
  stage::Sprite* sprite = addNamedSprite(stage(), this, picture, name, position);
  sprite->setGlobalZOrder(kGateGlobalZ);
  return sprite;
}

void ParentalGate::ask(std::function<void()> passed) {
  if (shown) return;
  onPassed = std::move(passed);
  const std::size_t n = stage().random()() % kGateQuestions.size();
  const std::size_t rightSlot = stage().random()() % kAnswerSlots.size();
  const GateQuestion& question = kGateQuestions[n];
  gateQuestion->setTexture(gateQuestionPicture(static_cast<int>(n)));
  rightAnswerButton->setTexture(gateAnswerPicture(question.right));
  rightAnswerButton->setPosition(kAnswerSlots[rightSlot]);
  std::size_t slot = 0;
  for (std::size_t i = 0; i < wrongAnswerButtons.size(); ++i, ++slot) {
    if (slot == rightSlot) ++slot;
    wrongAnswerButtons[i]->setTexture(gateAnswerPicture(question.wrong[i]));
    wrongAnswerButtons[i]->setPosition(kAnswerSlots[slot]);
  }

  shown = true;
  touchWasEnabled = isSceneTouchEnable();
  disableSceneTouch();
  setVisible(true);
  playEffect(music_names::kSelectionSound, false);
  traceGate("shown");
}

bool ParentalGate::onTouchBegan(stage::Touch* touch) {
  if (!shown) return stage().time() < closedAt + kAfterCloseSeconds;
  const stage::Vec2 point = convertToNodeSpace(touch->getLocation());
  if (hits(gateCross, point)) {
    refuse("cross");
  } else if (hits(rightAnswerButton, point)) {
    pass();
  } else if (hits(wrongAnswerButtons[0], point) || hits(wrongAnswerButtons[1], point)) {
    refuse("answer");
  }
  // Every touch while the panel is up is the gate's: nothing below sees it.
  return true;
}

// No tap follows a key: the screen takes touches again at once.
void ParentalGate::onBackKey() {
  refuse("back");
  closedAt = -1;
}

void ParentalGate::pass() {
  close();
  playEffect(music_names::kSelectionSound, false);
  traceGate("passed");
  std::function<void()> then = std::move(onPassed);
  onPassed = nullptr;
  if (then) then();
}

void ParentalGate::refuse(const char* by) {
  close();
  onPassed = nullptr;
  traceGate("refused", by);
}

// Gives the touch lock back as it was, unless something released it meanwhile.
void ParentalGate::close() {
  shown = false;
  closedAt = stage().time();
  setVisible(false);
  if (touchWasEnabled) enableSceneTouch();
}

void ParentalGate::traceGate(const char* state, const char* by) {
  stage::TraceFields fields = {{"state", state}};
  if (by != nullptr) fields["by"] = by;
  stage().trace().emit(kGateEvent, std::move(fields));
}

}  // namespace stablestyle
