// Every way out of the game (the banner's store link, a more-apps tile, the rate-us "yes") goes
// through the one way out: an URL opener that fails the test when called from anywhere else
// sees every link. With the parental gate off each link opens at once, as it always did; with
// it on, the gate asks first and no link leaves without a "gate passed" before it. The gate
// takes every touch and the back key while it shows, holds the touch lock and is drawn over
// every overlay. It asks a sum in words with a two-digit answer typed on its keypad, another
// sum each time; three wrong answers in a row lock it for a minute of the wall clock.

#include "services/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "services/way_out.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/gate_keypad.h"
#include "support/shell_screen.h"

namespace {

constexpr const char* kBannerLink = "https://play.example.org/store/apps/details?id=org.banner";
constexpr const char* kTileLink = "https://play.example.org/store/apps/details?id=org.tile";
constexpr const char* kStoreLink = "market://details?id=com.lumbrook.stablestyle";

// Writes down every address that reaches the platform's opener.
class RecordingOpener : public stage::UrlOpener {
 public:
  bool open(const std::string& url) override {
    reached.push_back(url);
    return true;
  }
  static inline std::vector<std::string> reached;
};

stagetest::HeadlessStageOptions stageWithRecordingOpener() {
  stagetest::HeadlessStageOptions o = stagetest::promotionStageOptions();
  o.platformSetup = [](stage::Platform& p) {
    RecordingOpener::reached.clear();
    p.urls = std::make_unique<RecordingOpener>();
  };
  return o;
}

// The gate's events as "STATE [by BY] [SECONDS s]".
std::vector<std::string> gateStatesIn(const stagetest::TraceRecorder& trace) {
  std::vector<std::string> out;
  for (const auto& e : trace.named("gate")) {
    std::string state = e.text("state");
    if (e.has("by")) state += " by " + e.text("by");
    if (e.has("seconds"))
      state += " " + std::to_string(static_cast<int>(e.number("seconds"))) + " s";
    out.push_back(state);
  }
  return out;
}

enum class Way { bannerLink, moreAppsTile, rateUsYes };

struct WayCase {
  const char* name;
  Way way;
  const char* url;
};

class WayOut : public stagetest::ShellScreen, public ::testing::WithParamInterface<WayCase> {
 protected:
  WayOut() : ShellScreen(stageWithRecordingOpener()) {}

  // The screen of the way out, ready for its link to be tapped.
  void arrive() {
    switch (GetParam().way) {
      case Way::bannerLink:
        settings().setBool("downloadBigBanner", true);
        settings().setString("ImagePathgameName1.png",
                             downloadedPicture("promotion/bigBannerDefault.png", "gameName1.jpg"));
        settings().setString("BiggBannerlinkget0", kBannerLink);
        start();
        h.stepSeconds(2.2);
        break;
      case Way::moreAppsTile:
        settings().setBool("downloadmoreapps", true);
        settings().setString("ImagePathmoregameName4.jpg",
                             downloadedPicture("promotion/moreAppsTile1.png", "moregameName4.jpg"));
        settings().setString("moregamelinkget4", kTileLink);
        start();
        closeBannerAt(2.2);
        h.stepSeconds(4.5 - h->time());
        tapNode("promotionButton");
        h.stepSeconds(0.5);
        break;
      case Way::rateUsYes:
        startAt(&stablestyle::makeMainMenuScene);
        h.stepSeconds(3.0);
        break;
    }
  }
  // Taps the link (for the rate-us "yes", the dialog is opened first), then lets 0.6 s pass.
  void tapTheLink() {
    switch (GetParam().way) {
      case Way::bannerLink:
        tapNode("white");
        break;
      case Way::moreAppsTile:
        tapNode("exitAd_4");
        break;
      case Way::rateUsYes:
        tapNode("rateusbtn");
        h.stepSeconds(0.6);
        tapNode("yes");
        break;
    }
    h.stepSeconds(0.6);
  }

  std::vector<std::string> gateStates() const { return gateStatesIn(h.trace); }
  // No "url" without a "gate passed" since the url before it.
  void expectEveryUrlAfterAPassedGate() const {
    bool passed = false;
    for (const auto& e : h.trace.events()) {
      if (e.ev == "gate" && e.text("state") == "passed") passed = true;
      if (e.ev == "url") {
        EXPECT_TRUE(passed) << e.toJsonLine() << " without the gate passed before it";
        passed = false;
      }
    }
  }
  stablestyle::ParentalGate* gate() {
    return dynamic_cast<stablestyle::ParentalGate*>(node("ParentalGate"));
  }
  void type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) tapNode(key);
  }
};

TEST_P(WayOut, WithTheGateOffTheLinkOpensAtOnceThroughTheWayOut) {
  arrive();
  tapTheLink();
  EXPECT_EQ(openedUrls(), std::vector<std::string>{GetParam().url});
  EXPECT_EQ(h.trace.count("gate"), 0u);
  EXPECT_EQ(gate(), nullptr) << "no gate is made while it is off";
}

// A wrong answer, the cross and the back key each close the gate and open nothing; the right
// answer opens the link, after "gate passed". The back key does not reach the exit menu.
TEST_P(WayOut, WithTheGateOnOnlyTheRightAnswerOpensTheLink) {
  settings().setBool("parentalGate", true);
  arrive();
  tapTheLink();
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->isShown());
  type(stagetest::gateKeysOfAWrongAnswer());
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  tapTheLink();
  tapNode("gateCross");
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  tapTheLink();
  pressBack();
  EXPECT_FALSE(settings().getBool("exitVisible", false)) << "the back key was the gate's";
  EXPECT_TRUE(openedUrls().empty());
  tapTheLink();
  type(stagetest::gateKeysFor(stagetest::gateAnswer(h->runningScene())));
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  EXPECT_EQ(openedUrls(), std::vector<std::string>{GetParam().url});
  EXPECT_EQ(gateStates(),
            (std::vector<std::string>{"shown", "refused by answer", "shown", "refused by cross",
                                      "shown", "refused by back", "shown", "passed"}));
  expectEveryUrlAfterAPassedGate();
  EXPECT_FALSE(gate()->isShown());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WayOut,
                         ::testing::Values(WayCase{"banner", Way::bannerLink, kBannerLink},
                                           WayCase{"tile", Way::moreAppsTile, kTileLink},
                                           WayCase{"rateUs", Way::rateUsYes, kStoreLink}),
                         [](const auto& info) { return std::string(info.param.name); });

class Gate : public stagetest::ShellScreen {
 protected:
  using ShellScreen::ShellScreen;
  Gate() = default;
  stablestyle::ParentalGate* ask() {
    settings().setBool("parentalGate", true);
    stablestyle::askGrownUp(h.stage(), [this] { ++passes; });
    return gate();
  }
  stablestyle::ParentalGate* gate() {
    return dynamic_cast<stablestyle::ParentalGate*>(node("ParentalGate"));
  }
  void type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) tapNode(key);
  }
  int answer() { return stagetest::gateAnswer(h->runningScene()); }
  void answerRight() { type(stagetest::gateKeysFor(answer())); }
  // A wrong answer, then the half second in which the gate still keeps taps.
  void answerWrong() {
    type(stagetest::gateKeysOfAWrongAnswer());
    h.stepSeconds(0.6);
  }
  // The digits in the two boxes, "_" for an empty one.
  std::string boxes() {
    std::string out;
    for (const char* box : {"gateBox0", "gateBox1"}) {
      const int digit = stagetest::numberInPictureName(
          dynamic_cast<stage::Sprite*>(node(box))->texture()->name());
      out += digit < 0 ? "_" : std::to_string(digit);
    }
    return out;
  }
  bool shows(const char* part) { return node(part) != nullptr && node(part)->isVisible(); }
  std::vector<std::string> gateStates() const { return gateStatesIn(h.trace); }
  int passes = 0;
};

struct KeypadCase {
  const char* name;
  // The keys a grown-up taps for a question whose answer is `answer`.
  std::vector<std::string> (*keys)(int answer);
  std::vector<std::string> states;  // the gate's trace after "shown"
  int passes;
};

void PrintTo(const KeypadCase& row, std::ostream* out) { *out << row.name; }

std::vector<std::string> rightDigits(int answer) { return stagetest::gateKeysFor(answer); }
std::vector<std::string> oneMore(int answer) { return stagetest::gateKeysFor(answer + 1); }
std::vector<std::string> firstDigitOnly(int answer) {
  return {stagetest::gateKeysFor(answer).front()};
}
// A slip on the first digit, taken back before the right digits.
std::vector<std::string> slipTakenBack(int answer) {
  std::vector<std::string> keys = {"gateKey" + std::to_string((answer / 10 + 1) % 10),
                                   "gateDelete"};
  for (const std::string& key : stagetest::gateKeysFor(answer)) keys.push_back(key);
  return keys;
}
// The second digit wrong, taken back and typed again: the attempt is the second digit typed.
std::vector<std::string> secondDigitTakenBack(int answer) {
  return {stagetest::gateKeysFor(answer).front(), "gateDelete",
          stagetest::gateKeysFor(answer).front(), stagetest::gateKeysFor(answer).back()};
}
std::vector<std::string> deleteOnEmpty(int answer) {
  std::vector<std::string> keys = {"gateDelete"};
  for (const std::string& key : stagetest::gateKeysFor(answer)) keys.push_back(key);
  return keys;
}

class GateKeypad : public Gate, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(GateKeypad, TheSecondDigitTypedIsTheAttempt) {
  start();
  h.stepSeconds(1.0);
  ASSERT_NE(ask(), nullptr);
  const int asked = answer();
  ASSERT_GE(asked, 20);
  ASSERT_LE(asked, 98);
  type(GetParam().keys(asked));
  std::vector<std::string> want = {"shown"};
  want.insert(want.end(), GetParam().states.begin(), GetParam().states.end());
  EXPECT_EQ(gateStates(), want);
  EXPECT_EQ(passes, GetParam().passes);
  EXPECT_EQ(gate()->isShown(), GetParam().states.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, GateKeypad,
    ::testing::Values(KeypadCase{"theRightAnswer", rightDigits, {"passed"}, 1},
                      KeypadCase{"oneMore", oneMore, {"refused by answer"}, 0},
                      KeypadCase{"firstDigitOnly", firstDigitOnly, {}, 0},
                      KeypadCase{"aSlipTakenBack", slipTakenBack, {"passed"}, 1},
                      KeypadCase{"theSecondDigitTakenBack", secondDigitTakenBack, {"passed"}, 1},
                      KeypadCase{"deleteOnEmpty", deleteOnEmpty, {"passed"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes show what is typed; the key taken back empties its box.
TEST_F(Gate, TheBoxesShowTheTypedDigits) {
  start();
  h.stepSeconds(1.0);
  ask();
  EXPECT_EQ(boxes(), "__");
  tapNode("gateKey7");
  EXPECT_EQ(boxes(), "7_");
  tapNode("gateDelete");
  EXPECT_EQ(boxes(), "__");
  tapNode("gateKey0");
  EXPECT_EQ(boxes(), "0_");
}

// Over the banner of the test screen: every part of the gate is drawn after every other node,
// the touch lock is held while it shows and given back after, and a tap on the banner's cross
// under it reaches nothing, nor does one in the half second after the gate closed.
TEST_F(Gate, IsDrawnOverEveryOverlayAndTakesEveryTouchWhileItShows) {
  start();
  h.stepSeconds(2.2);  // the ad-loading overlay has gone
  stablestyle::ParentalGate* shown = ask();
  ASSERT_NE(shown, nullptr);
  float highestBelow = 0;
  std::vector<stage::Node*> open = {h->runningScene()};
  while (!open.empty()) {
    stage::Node* n = open.back();
    open.pop_back();
    if (n == shown) continue;
    highestBelow = std::max(highestBelow, n->globalZOrder());
    for (const auto& child : n->children()) open.push_back(child.get());
  }
  EXPECT_GE(highestBelow, 20.0f) << "the exit panel is there";
  EXPECT_GT(shown->globalZOrder(), highestBelow);
  for (const auto& part : shown->children()) EXPECT_EQ(part->globalZOrder(), shown->globalZOrder());

  EXPECT_FALSE(settings().getBool("touchState", true));
  tapNode("cross");
  EXPECT_FALSE(settings().getBool("BigBannerCross", false)) << "the banner saw the tap";
  EXPECT_TRUE(shown->isShown());
  tapNode("gateCross");
  EXPECT_TRUE(settings().getBool("touchState", false));
  tapNode("cross");  // the second tap of a double tap: still the gate's
  EXPECT_FALSE(settings().getBool("BigBannerCross", false));
  h.stepSeconds(0.5);
  EXPECT_EQ(passes, 0);
  tapNode("cross");
  EXPECT_TRUE(settings().getBool("BigBannerCross", false));
}

// A lock held before the gate came up stays held after it; every asking shows another sum
// than the one before it, the sums vary, and the keys, boxes and cross never overlap.
TEST_F(Gate, GivesBackTheTouchLockAsItWasAndAsksAnotherQuestionEachTime) {
  start();
  h.stepSeconds(1.0);
  settings().setBool("touchState", false);
  std::vector<std::string> asked;
  for (int i = 0; i < 30; ++i) {
    ASSERT_NE(ask(), nullptr);
    std::vector<stage::Node*> parts = {node("gateBox0"), node("gateBox1"), node("gateDelete"),
                                       node("gateCross")};
    for (int digit = 0; digit <= 9; ++digit)
      parts.push_back(node("gateKey" + std::to_string(digit)));
    for (std::size_t a = 0; a < parts.size(); ++a) {
      for (std::size_t b = a + 1; b < parts.size(); ++b) {
        EXPECT_FALSE(parts[a]->boundingBox().intersects(parts[b]->boundingBox()))
            << parts[a]->name() << " " << parts[b]->name();
      }
    }
    const std::string sum =
        std::to_string(stagetest::numberShownBy(h->runningScene(), "gateFirstNumber")) + "+" +
        std::to_string(stagetest::numberShownBy(h->runningScene(), "gateSecondNumber"));
    if (!asked.empty()) {
      EXPECT_NE(sum, asked.back()) << "asked twice in a row";
    }
    asked.push_back(sum);
    answerRight();
    h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
    EXPECT_FALSE(settings().getBool("touchState", true));
  }
  EXPECT_EQ(passes, 30);
  std::sort(asked.begin(), asked.end());
  EXPECT_GT(std::unique(asked.begin(), asked.end()) - asked.begin(), 25);
}

// Two wrong answers do not lock; the third locks the gate for 1,800 frames (a minute): the
// notice shows the seconds instead of the keypad, a tap where the keys were does nothing, one
// frame before the minute ends it still shows 1 second, at the minute's frame it asks again,
// and the right answer then does what was asked.
TEST_F(Gate, ThreeWrongAnswersInARowLockItForAMinute) {
  start();
  h.stepSeconds(1.0);
  ask();
  answerWrong();
  ask();
  answerWrong();
  ask();
  EXPECT_FALSE(gate()->isLocked()) << "two wrong answers do not lock";
  tapNode("gateKey1");
  h->touch(stage::TouchPhase::began, 1, centreOf("gateKey1"));  // the third wrong answer
  const std::uint64_t lockedAt = h->frame();
  h.stepFrames(1);
  h->touch(stage::TouchPhase::ended, 1, centreOf("gateKey1"));
  h.stepFrames(1);
  EXPECT_TRUE(gate()->isLocked());
  EXPECT_TRUE(gate()->isShown()) << "the notice shows to the grown-up";
  EXPECT_TRUE(shows("gateLocked"));
  EXPECT_FALSE(shows("gateKey5"));
  EXPECT_EQ(boxes(), "60");
  tap({480, 124});  // where the key 8 was
  EXPECT_TRUE(gate()->isLocked());

  h.stepFrames(static_cast<int>(lockedAt + 1799 - h->frame()));
  EXPECT_TRUE(gate()->isLocked()) << "one frame before the minute ends";
  EXPECT_EQ(boxes(), "01");
  h.stepFrames(1);
  EXPECT_FALSE(gate()->isLocked()) << "at the minute";
  EXPECT_TRUE(shows("gateKey5"));
  EXPECT_EQ(boxes(), "__");
  answerRight();
  EXPECT_EQ(passes, 1) << "the asking that was locked is done";
  EXPECT_EQ(gateStates(),
            (std::vector<std::string>{"shown", "refused by answer", "shown", "refused by answer",
                                      "shown", "locked by answer 60 s", "shown", "passed"}));
}

// A right answer ends the row: two wrong, a right one, two wrong do not lock; one more does.
TEST_F(Gate, ARightAnswerStartsTheRowAgain) {
  start();
  h.stepSeconds(1.0);
  for (int i = 0; i < 2; ++i) {
    ask();
    answerWrong();
  }
  ask();
  answerRight();
  h.stepSeconds(0.6);
  for (int i = 0; i < 2; ++i) {
    ask();
    EXPECT_FALSE(gate()->isLocked());
    answerWrong();
  }
  ask();
  EXPECT_FALSE(gate()->isLocked());
  type(stagetest::gateKeysOfAWrongAnswer());
  EXPECT_TRUE(gate()->isLocked());
}

// Asked while it is locked, the gate shows the lock with the seconds left; the cross and the
// back key close it as they close a question.
TEST_F(Gate, AskedWhileLockedItShowsTheSecondsLeft) {
  start();
  h.stepSeconds(1.0);
  for (int i = 0; i < 3; ++i) {
    ask();
    type(stagetest::gateKeysOfAWrongAnswer());
  }
  ASSERT_TRUE(gate()->isLocked());
  tapNode("gateCross");
  h.stepSeconds(20.0);
  ask();
  EXPECT_TRUE(gate()->isLocked());
  EXPECT_EQ(boxes(), "40");
  pressBack();
  EXPECT_FALSE(gate()->isShown());
  EXPECT_TRUE(settings().getBool("touchState", false)) << "the touch lock is given back";
  const std::vector<std::string> states = gateStates();
  EXPECT_EQ(std::vector<std::string>(states.end() - 4, states.end()),
            (std::vector<std::string>{"locked by answer 60 s", "refused by cross", "locked 40 s",
                                      "refused by back"}));
}

// The way out guards the stage's URL front itself: an address opened on the stage by any code,
// not only through leaveGame, waits for the grown-up's answer and then reaches the opener.
class WayOutGuard : public Gate {
 protected:
  WayOutGuard() : Gate(stageWithRecordingOpener()) {}
};

TEST_F(WayOutGuard, AnAddressOpenedAnyWayWaitsForTheGrownUp) {
  start();
  h.stepSeconds(1.0);
  settings().setBool("parentalGate", true);
  EXPECT_FALSE(h->urls().open("https://example.org/elsewhere"));
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->isShown());
  EXPECT_EQ(h.trace.count("url"), 0u);
  EXPECT_TRUE(RecordingOpener::reached.empty());
  answerRight();
  h.stepSeconds(0.6);
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.org/elsewhere"});
  EXPECT_EQ(RecordingOpener::reached, std::vector<std::string>{"https://example.org/elsewhere"});
}

TEST_F(WayOutGuard, WithTheGateOffAnAddressLeavesAtOnce) {
  start();
  h.stepSeconds(1.0);
  EXPECT_TRUE(h->urls().open("https://example.org/elsewhere"));
  EXPECT_EQ(RecordingOpener::reached, std::vector<std::string>{"https://example.org/elsewhere"});
  EXPECT_EQ(h.trace.count("gate"), 0u);
}

}  // namespace
