// The steps of the cleaning activity where the order of the rules shows: the hammer's one
// target, a tap on the brush that goes on to the colour swatches, the check that ends the
// rubbish step, the praise drawn from the seeded random source, and the end with the pop-up.

#include <gtest/gtest.h>

#include <random>

#include "app/level_up.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/cleaning_play.h"

namespace {

using stagetest::CleaningPlay;
using stagetest::CleaningStep;

class CleaningSteps : public CleaningPlay {
 protected:
  static constexpr stage::Vec2 kAway{760, 420};
  static constexpr stage::Vec2 kPanelIn{480, 320};

  // A touch-down on `path` that the scene takes: the object follows the next move.
  bool picksUp(const std::string& path) {
    down(centreOf(path));
    move(kAway);
    const bool held = positionOf(path) == kAway;
    up();
    return held;
  }
  // A touch-down on `path` that the scene answers with a pick sound. The banner, which sounds
  // on every touch that reaches it, must be gone.
  bool answers(const std::string& path) {
    const std::size_t before = effectCount("sounds/selection.mp3");
    down(centreOf(path));
    const bool answered = effectCount("sounds/selection.mp3") > before;
    up();
    return answered;
  }
  // Seconds after `from` at which the effects that `matches` were played.
  std::vector<double> timesAfter(double from, bool (*matches)(const std::string&)) const {
    std::vector<double> out;
    for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
      if (matches(e.text("path"))) out.push_back(e.t - from);
    }
    return out;
  }
  static void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3);
  }
};

// The rows that follow each step's success, timed from the move event that did it: the
// completion sound, the praise, and the moment the next object first answers a touch-down.
TEST_F(CleaningSteps, EachStepCelebratesAndArmsTheNextObjectOnTime) {
  struct Case {
    CleaningStep step;
    void (*prepare)(CleaningSteps&);  // after the steps before `step`
    void (*succeed)(CleaningSteps&);  // all of its move events at one stage time
    const char* next;
    std::vector<double> completion, praise;
    double armed;
  };
  const auto none = [](CleaningSteps&) {};
  const Case cases[] = {
      {CleaningStep::pot,
       none,
       [](CleaningSteps& t) { t.drag("item0", "shadow0"); },
       "item1",
       {1},
       {3},
       3},
      {CleaningStep::lantern,
       none,
       [](CleaningSteps& t) { t.drag("item1", "shadow1"); },
       "btn0",
       {1},
       {3},
       4.3},
      {CleaningStep::firstNail,
       none,
       [](CleaningSteps& t) { t.drag("btn0", "Nail0"); },
       "btn0",
       {1},
       {1},
       3},
      {CleaningStep::secondNail,
       none,
       [](CleaningSteps& t) { t.drag("btn0", "Nail1"); },
       "btn1",
       {1},
       {1},
       3},
      {CleaningStep::hammer,
       none,
       [](CleaningSteps& t) { t.drag("btn1", "Nail0"); },
       "btn2",
       {5.5},
       {5.5},
       7.5},
      {CleaningStep::paint,
       [](CleaningSteps& t) {
         t.openColourChooser();
         t.tapNode("Colourgrid/brush0");
         t.wait(2.0);
       },
       [](CleaningSteps& t) { t.rub("btn2", "TopColour", 241); },
       "btn3",
       {},
       {0},
       2},
      {CleaningStep::rubbish,
       [](CleaningSteps& t) {
         t.openDustbin();
         for (int k = 0; k < 5; ++k) {
           t.drag("DustbinBg/item" + std::to_string(k), "DustbinBg/bin");
           t.wait(3.0);
         }
       },
       [](CleaningSteps& t) { t.drag("DustbinBg/item5", "DustbinBg/bin"); },
       "btn4",
       {1},
       {1},
       5},
      {CleaningStep::dust,
       none,
       [](CleaningSteps& t) { t.rub("btn4", "dust", 236); },
       "btn5",
       {1},
       {1},
       5},
      {CleaningStep::web,
       none,
       [](CleaningSteps& t) { t.rub("btn5", "spidar", 236); },
       "btn6",
       {1},
       {1},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.step)));
    startPlaying();
    node("BigBannerPromotion")->removeFromParent();
    playUpTo(c.step);
    c.prepare(*this);
    h.trace.clear();
    const double done = h->time();
    c.succeed(*this);
    waitUntil(done + c.armed - kFrame);
    EXPECT_FALSE(answers(c.next)) << "armed early";
    h.stepFrames(1);
    EXPECT_TRUE(answers(c.next)) << "not armed on time";
    expectTimes(
        timesAfter(done, [](const std::string& p) { return p == "sounds/completion-sound-1.mp3"; }),
        c.completion);
    expectTimes(
        timesAfter(done,
                   [](const std::string& p) { return p.rfind("sounds/CleaningExp/", 0) == 0; }),
        c.praise);
  }
}

TEST_F(CleaningSteps, TheHammerWorksOnlyOnTheFirstNail) {
  startPlaying();
  playUpTo(CleaningStep::hammer);
  h.trace.clear();
  down(centreOf("btn1"));
  move(centreOf("Nail1"));
  wait(1.0);
  EXPECT_EQ(effectCount("sounds/HammerSounds.mp3"), 0u);
  move(kAway);
  EXPECT_EQ(positionOf("btn1"), kAway) << "still in the hand";

  move(centreOf("Nail0"));
  const double hit = h->time();
  up();
  waitUntil(hit + 7.5 - kFrame);
  const std::vector<double> sounds = effectTimes("sounds/HammerSounds.mp3");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_NEAR(sounds[0] - hit, 0.5, 0.02);
  EXPECT_NEAR(sounds[1] - hit, 3.0, 0.02);
  ASSERT_EQ(effectTimes("sounds/completion-sound-1.mp3").size(), 1u);
  EXPECT_NEAR(effectTimes("sounds/completion-sound-1.mp3")[0] - hit, 5.5, 0.02);
  EXPECT_TRUE(layer->isBusy());
  waitUntil(hit + 7.5);
  EXPECT_FALSE(layer->isBusy());
}

// Tapping the brush does not end the touch-down: a colour swatch under the same point is
// chosen in the same event. Here the brush is put where the second swatch waits above the
// stage before the chooser comes in.
TEST_F(CleaningSteps, ASwatchUnderTheBrushIsChosenInTheSameTouch) {
  startPlaying();
  playUpTo(CleaningStep::paint);
  ASSERT_EQ(pictureOf("TopColour"), "houseColouring/1.png");
  h.trace.clear();
  node("btn2")->setPosition(centreOf("Colourgrid/brush2"));
  tapNode("btn2");
  EXPECT_EQ(pictureOf("TopColour"), "houseColouring/3.png");
  EXPECT_EQ(pictureOf("btn2"), "houseColouring/grid/3.png");
  EXPECT_FLOAT_EQ(node("brush2")->scale(), 1.0f);
  EXPECT_TRUE(layer->isBusy());
  wait(2.0);
  EXPECT_FALSE(layer->isBusy());
  EXPECT_EQ(praiseCount(), 1u);
}

TEST_F(CleaningSteps, TappingTheBrushAloneOnlyBringsTheChooser) {
  startPlaying();
  playUpTo(CleaningStep::paint);
  tapNode("btn2");
  EXPECT_EQ(pictureOf("TopColour"), "houseColouring/1.png");
  EXPECT_TRUE(layer->isBusy());
  wait(1.0);
  EXPECT_FALSE(layer->isBusy());
  EXPECT_FALSE(picksUp("btn2")) << "the brush waits for a colour";
  wait(0.5);
  tapNode("Colourgrid/brush4");
  EXPECT_EQ(pictureOf("TopColour"), "houseColouring/5.png");
  EXPECT_EQ(pictureOf("btn2"), "houseColouring/grid/5.png");
}

// Each piece in the bin brings the pieces' attention back 3 s later; after the sixth the same
// check ends the step instead: the panel goes 1 s later and the duster comes 1 s after that.
TEST_F(CleaningSteps, TheSixthPieceEndsTheRubbishStepThroughTheLaterCheck) {
  startPlaying();
  playUpTo(CleaningStep::rubbish);
  openDustbin();
  h.trace.clear();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const double dropped = h->time();  // the piece reaches the bin during the drag
    drag("DustbinBg/item" + std::to_string(k), "DustbinBg/bin");
    EXPECT_FALSE(node("DustbinBg")->findByPath("item" + std::to_string(k))->isVisible());
    waitUntil(dropped + 3.0 - kFrame);
    EXPECT_TRUE(layer->isBusy());
    waitUntil(dropped + 3.0);
    EXPECT_FALSE(layer->isBusy());
    EXPECT_EQ(positionOf("DustbinBg"), kPanelIn);
  }
  const double dropped = h->time();
  drag("DustbinBg/item5", "DustbinBg/bin");
  waitUntil(dropped + 4.0 - kFrame);
  EXPECT_TRUE(layer->isBusy());
  EXPECT_EQ(positionOf("DustbinBg"), kPanelIn);
  waitUntil(dropped + 4.0 + kFrame);
  EXPECT_NE(positionOf("DustbinBg"), kPanelIn) << "the panel goes";
  EXPECT_FALSE(picksUp("btn4"));
  waitUntil(dropped + 5.0);
  EXPECT_FALSE(layer->isBusy());
  EXPECT_TRUE(picksUp("btn4"));
  EXPECT_EQ(effectCount("sounds/put-things.mp3"), 6u);
}

// Every praise sound is "sounds/CleaningExp/" + n + ".mp3" with n the next number of the
// stage's seeded random source modulo 7.
TEST_F(CleaningSteps, ThePraiseIsDrawnAnewFromTheSeededRandomSource) {
  h->seedRandom(2024);
  std::mt19937 expected(2024);
  startPlaying();
  playUpTo(CleaningStep::hammer);
  std::vector<std::string> praise;
  for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
    const std::string path = e.text("path");
    if (path.rfind("sounds/CleaningExp/", 0) == 0) praise.push_back(path);
  }
  ASSERT_EQ(praise.size(), 4u);
  for (const std::string& path : praise) {
    EXPECT_EQ(path, "sounds/CleaningExp/" + std::to_string(expected() % 7) + ".mp3");
  }
}

// The bee sits inside the backdrop, the spray beside it: the two boxes meet in one space, so a
// backdrop of another size than the screen (here its picture 1400 x 1000) moves the bee but
// keeps it reachable where it shows.
TEST_F(CleaningSteps, TheSprayReachesTheBeeWhateverTheBackdropsSize) {
  startPlaying();
  playUpTo(CleaningStep::bee);
  node("BackBg")->setContentSize({1400, 1000});
  drag("btn6", "bee");
  wait(2.5);
  EXPECT_LT(node("bee")->scale(), 1.0f) << "the spray reached the bee";
}

// The spray drives the bee off over 4 s from 0.5 s on; 1.5 s after the last praise (6.33 s in
// all) the pop-up comes with activity number 1 and the frame's buttons go.
TEST_F(CleaningSteps, TheSprayEndsTheActivityWithTheLevelUpPopUp) {
  startPlaying();
  playUpTo(CleaningStep::bee);
  const double sprayed = h->time();  // the spray reaches the bee during the drag
  drag("btn6", "bee");
  waitUntil(sprayed + 2.5);
  EXPECT_GT(node("bee")->scale(), 0.0f);
  EXPECT_LT(node("bee")->scale(), 1.0f);
  waitUntil(sprayed + 6.3333 - kFrame);
  EXPECT_EQ(node("LevelUp"), nullptr);
  waitUntil(sprayed + 6.3333);
  auto* levelUp = dynamic_cast<stablestyle::LevelUp*>(node("LevelUp"));
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(levelUp->number(), 1);
  EXPECT_EQ(levelUp->localZOrder(), 5);
  EXPECT_FLOAT_EQ(node("bee")->scale(), 0.0f);
  EXPECT_FLOAT_EQ(node("homeButton")->scale(), 0.0f);
  EXPECT_FLOAT_EQ(node("nextButton")->scale(), 0.0f);
  EXPECT_FALSE(node("soundButton")->parent()->isVisible());
  EXPECT_FALSE(layer->isBusy());
  EXPECT_TRUE(h.trace.contains("effect", {{"path", "sounds/hand-shower.mp3"}, {"loop", true}}));
}

// The home and next buttons hidden under the pop-up (scaled to 0) are hit by nothing, not even a
// tap at exactly their positions.
TEST_F(CleaningSteps, TheButtonsScaledAwayUnderThePopUpAreHitByNothing) {
  startPlaying();
  playUpTo(CleaningStep::bee);
  const double sprayed = h->time();
  drag("btn6", "bee");
  waitUntil(sprayed + 6.3333);
  ASSERT_NE(node("LevelUp"), nullptr);
  for (const stage::Vec2 point : {stage::Vec2{120, 30}, stage::Vec2{880, 30}}) {
    tap(point);
    h.stepFrames(1);
  }
  wait(1.0);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"GamePlaySceneCleaning"});
  EXPECT_TRUE(h->settings().getBool("touchState", true)) << "no button locked the touch";
}

}  // namespace
