// The spa activity's rules on the shared drag and rub mechanics: one opacity unit a move event
// over a zone until the layer crosses its threshold, the counted and looped rub sounds, the
// shower's turn while held, the rinse, the touch tools that stay where they are dropped, the
// style swatches that arm the styling brush in any step, and the top band.

#include <gtest/gtest.h>

#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/spa_play.h"

namespace {

using stagetest::SpaPlay;
using stagetest::SpaStep;

class SpaRules : public SpaPlay {};

// The mask grows from 0 and is on with the 241st move over the face; the shower takes it off
// from 255 with the 236th. One move less leaves the tool in the hand.
TEST_F(SpaRules, TheLayerChangesByOneUnitAMoveUntilItsThreshold) {
  struct Case {
    SpaStep step;
    const char* tool;
    int lastMove;  // the move that ends the step
    int maskBefore, maskAfter;
    int wetBefore, wetAfter;
    const char* doneSound;
  };
  const Case cases[] = {
      {SpaStep::cream, "btn0", 241, 240, 255, 0, 0, "sounds/maskend.mp3"},
      {SpaStep::shower, "btn1", 236, 20, 0, 235, 255, "sounds/showerend.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    startPlaying();
    playUpTo(c.step);
    h.trace.clear();
    holdAndRub(c.tool, "dummy0", c.lastMove - 1);
    EXPECT_EQ(faceOpacity("Mask"), c.maskBefore);
    EXPECT_EQ(faceOpacity("facedrop"), c.wetBefore);
    EXPECT_EQ(effectCount(c.doneSound), 0u);

    moveAround(centreOf("dummy0"), 1);
    EXPECT_EQ(faceOpacity("Mask"), c.maskAfter);
    EXPECT_EQ(faceOpacity("facedrop"), c.wetAfter);
    EXPECT_EQ(effectCount(c.doneSound), 1u);
    EXPECT_TRUE(layer->isBusy());
    EXPECT_FALSE(follows(c.tool));
    up();
  }
}

// Leaving the zone starts the run of moves again (a counted sound needs 40 moves in a row) and
// stops a looped sound, which starts once more when the tool comes back.
TEST_F(SpaRules, LeavingTheZoneResetsTheCountAndStopsTheLoopedSound) {
  startPlaying();
  holdAndRub("btn0", "dummy0", 39);
  move(kAway);
  EXPECT_EQ(h.trace.count("effects-stopped"), 1u);
  move(centreOf("dummy0"));
  moveAround(centreOf("dummy0"), 38);
  EXPECT_EQ(effectCount("sounds/rubbing-sound.mp3"), 0u) << "39 and 39 moves, not 78";
  moveAround(centreOf("dummy0"), 1);
  EXPECT_EQ(effectCount("sounds/rubbing-sound.mp3"), 1u);
  EXPECT_EQ(faceOpacity("Mask"), 79) << "the opacity stays";
  moveAround(centreOf("dummy0"), 170);  // 249 in all: the mask is on
  up();
  wait(2.5);

  h.trace.clear();
  holdAndRub("btn1", "dummy0", 10);
  EXPECT_EQ(effectCount("sounds/shower.mp3"), 1u) << "started once a stay";
  EXPECT_TRUE(isShown("btn1/shower"));
  move(kAway);
  EXPECT_EQ(h.trace.count("effects-stopped"), 1u);
  EXPECT_FALSE(isShown("btn1/shower"));
  move(centreOf("dummy0"));
  moveAround(centreOf("dummy0"), 9);
  EXPECT_EQ(effectCount("sounds/shower.mp3"), 2u) << "and once more when it comes back";
  EXPECT_EQ(faceOpacity("Mask"), 255 - 20);
  up();
}

// The shower turns to -89 degrees when it is picked up (both passes) and back to 0 with the
// return call after a lift, or with the praise 0.5 s after its step is done.
TEST_F(SpaRules, TheShowerIsTurnedWhileHeldAndUprightAfter) {
  startPlaying();
  playUpTo(SpaStep::shower);
  down(centreOf("btn1"));
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), -89);
  move(kAway);
  up();
  wait(0.3 - kFrame);
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), -89) << "still flying home";
  wait(kFrame);
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), 0);
  EXPECT_FALSE(layer->isBusy());

  holdAndRub("btn1", "dummy0", 236);
  up();
  wait(0.5 - kFrame);
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), -89);
  wait(kFrame);
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), 0);

  wait(2.0);
  playUpTo(SpaStep::rinse);
  down(centreOf("btn1"));
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), -89) << "the rinse pass";
  up();
  wait(0.3);
  EXPECT_FLOAT_EQ(node("btn1")->rotation(), 0);
}

// Each rinse move takes one unit of foam off both bubbles and adds one unit of water to both
// drops from where each drop stands; the foam under 21 ends it: foam 0, drops 255.
TEST_F(SpaRules, TheRinseGrowsTheDropsFromTheirOwnOpacityWhileTheFoamShrinks) {
  startPlaying();
  playUpTo(SpaStep::rinse);
  const std::string top = "HairPuffBone/", back = "hairBackBone/";
  EXPECT_EQ(faceOpacity(top + "ShampooBubble0"), 255) << "the foam has risen";
  setFaceOpacity(top + "waterDrop", 30);
  holdAndRub("btn1", "dummy1", 10);
  EXPECT_EQ(faceOpacity(top + "ShampooBubble0"), 245);
  EXPECT_EQ(faceOpacity(back + "ShampooBubble1"), 245);
  EXPECT_EQ(faceOpacity(top + "waterDrop"), 40);
  EXPECT_EQ(faceOpacity(back + "waterdrop"), 10);
  moveAround(centreOf("dummy1"), 226);
  EXPECT_EQ(faceOpacity(top + "ShampooBubble0"), 0);
  EXPECT_EQ(faceOpacity(back + "ShampooBubble1"), 0);
  EXPECT_EQ(faceOpacity(top + "waterDrop"), 255);
  EXPECT_EQ(faceOpacity(back + "waterdrop"), 255);
  EXPECT_EQ(effectCount("sounds/showerend.mp3"), 2u);
  up();
}

// Each zone covers what its step's picture shows to be rubbed: the comb takes the tangles out
// on both sides of the mane, the rinse washes the foam off its sides as off its top, the cream
// goes on the brow as on the cheeks.
TEST_F(SpaRules, EveryZoneCoversWhatItsPictureShowsToBeRubbed) {
  struct Case {
    const char* where;
    SpaStep step;
    const char* tool;
    const char* layer;
    stage::Vec2 at;
    int change;  // per move over the zone
  };
  const Case cases[] = {
      {"tangles left", SpaStep::comb, "btn5", "hairBackBone/roughhair", {515, 350}, -1},
      {"tangles right", SpaStep::comb, "btn5", "hairBackBone/roughhair", {845, 350}, -1},
      {"foam left", SpaStep::rinse, "btn1", "hairBackBone/ShampooBubble1", {515, 330}, -1},
      {"foam right", SpaStep::rinse, "btn1", "hairBackBone/ShampooBubble1", {845, 330}, -1},
      {"foam top", SpaStep::rinse, "btn1", "HairPuffBone/ShampooBubble0", {680, 530}, -1},
      {"mask brow", SpaStep::cream, "btn0", "Mask", {675, 485}, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    startPlaying();
    playUpTo(c.step);
    press(centreOf(c.tool), c.at, 10);
    const int before = faceOpacity(c.layer);
    moveAround(c.at, 20);
    EXPECT_EQ(faceOpacity(c.layer), before + 20 * c.change);
    up();
  }
}

// The shampoo and the steamer succeed as they touch their zone and stay there; only their own
// animations move them afterwards, and they take no more touches. The shampoo stays while the
// foam rises (3.5 s from the foam's start) and then flies back to the shelf in 0.3 s.
TEST_F(SpaRules, TheTouchToolsStayWhereTheyWereDropped) {
  struct Case {
    SpaStep step;
    const char* tool;
    const char* zone;
    double untilNextTool;
    bool backAfterTheFoam;
  };
  for (const Case c : {Case{SpaStep::shampoo, "btn3", "dummy1", 7.0, true},
                       Case{SpaStep::steamer, "btn7", "dummy0", 9.5, false}}) {
    SCOPED_TRACE(c.tool);
    startPlaying();
    playUpTo(c.step);
    h.trace.clear();
    const stage::Vec2 home = positionOf(c.tool);
    press(centreOf(c.tool), centreOf(c.zone), 20);
    const stage::Vec2 dropped = positionOf(c.tool);
    EXPECT_FALSE(near(dropped, home));
    EXPECT_TRUE(layer->isBusy());
    up();
    if (c.backAfterTheFoam) {
      wait(1.0);  // the foam has started
      double foamStart = -1;
      for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
        if (e.text("path") == "sounds/mask-drop.mp3") foamStart = e.t;
      }
      ASSERT_GE(foamStart, 0);
      waitUntil(foamStart + 3.5 - kFrame);
      EXPECT_TRUE(near(positionOf(c.tool), dropped)) << "on the mane while the foam rises";
      // The flight starts in the frame after the one that sends it.
      waitUntil(foamStart + 3.5 + 0.3 + kFrame);
      EXPECT_TRUE(near(positionOf(c.tool), home)) << "back on the shelf";
      waitUntil(foamStart + c.untilNextTool - 0.5);
      EXPECT_TRUE(near(positionOf(c.tool), home));
      h.trace.clear();
      tap(home);
      EXPECT_EQ(effectCount("sounds/selection.mp3"), 0u) << "no longer armed";
      continue;
    }
    wait(c.untilNextTool - 1.0);
    EXPECT_TRUE(near(positionOf(c.tool), dropped));
    wait(1.0);
    EXPECT_TRUE(near(positionOf(c.tool), dropped));
    h.trace.clear();
    tap(dropped);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0u) << "no longer armed";
  }
}

// A swatch under the finger takes the tap whatever the step, as long as the scene is not busy:
// the hair takes the style's pictures and the styling brush is armed 1.5 s later.
class SpaStyleTap : public SpaPlay, public ::testing::WithParamInterface<SpaStep> {};

TEST_P(SpaStyleTap, ArmsTheStylingBrushInAnyStep) {
  startPlaying();
  playUpTo(GetParam());
  h.trace.clear();
  const double tapped = h->time();
  tapNode("Colourgrid/style3");
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
  EXPECT_TRUE(layer->isBusy());
  EXPECT_FLOAT_EQ(nodeAt("Colourgrid/style3")->scale(), 1.0f);
  auto* messy = dynamic_cast<stage::Sprite*>(nodeAt(std::string(kFace) + "HairPuffBone/RaufHair"));
  auto* styled = dynamic_cast<stage::Sprite*>(nodeAt(std::string(kFace) + "HairPuffBone/puff"));
  ASSERT_NE(messy, nullptr);
  ASSERT_NE(styled, nullptr);
  EXPECT_TRUE(messy->texture()->path().ends_with("/Hairstyles/4.png"));
  EXPECT_TRUE(styled->texture()->path().ends_with("/Hairstyles/colours/4.png"));
  waitUntil(tapped + 1.5 - kFrame);
  EXPECT_TRUE(layer->isBusy());
  waitUntil(tapped + 1.5);
  EXPECT_FALSE(layer->isBusy());
  wait(0.5);  // the brush has come in
  down(centreOf("btn8"));
  EXPECT_TRUE(follows("btn8"));
  up();
}

INSTANTIATE_TEST_SUITE_P(Steps, SpaStyleTap, ::testing::Values(SpaStep::cream, SpaStep::dryer));

TEST_F(SpaRules, AStyleTapIsNotTakenWhileBusy) {
  startPlaying();
  holdAndRub("btn0", "dummy0", 20);
  up();  // the face cream flies home
  ASSERT_TRUE(layer->isBusy());
  tapNode("Colourgrid/style3");
  EXPECT_FLOAT_EQ(nodeAt("Colourgrid/style3")->scale(), 0.85f) << "not chosen";
  wait(2.0);
  down(centreOf("btn8"));
  EXPECT_FALSE(follows("btn8"));
  up();
}

// The band is tested on the tool's y before the move: the move that carries it across still
// moves it, the next sends it home; the reached opacity stays, and the next rub goes on from it.
TEST_F(SpaRules, ADragIntoTheTopBandSendsTheToolHomeWithTheOpacitiesKept) {
  startPlaying();
  const stage::Vec2 home = positionOf("btn0");
  holdAndRub("btn0", "dummy0", 100);
  EXPECT_EQ(faceOpacity("Mask"), 100);
  move({600, 560});
  EXPECT_EQ(positionOf("btn0"), (stage::Vec2{600, 560}));
  move({600, 300});
  EXPECT_EQ(positionOf("btn0"), (stage::Vec2{600, 560})) << "no longer follows";
  EXPECT_TRUE(layer->isBusy());
  up();
  wait(0.3);
  EXPECT_TRUE(near(positionOf("btn0"), home));
  EXPECT_FALSE(layer->isBusy());
  EXPECT_EQ(faceOpacity("Mask"), 100);
  holdAndRub("btn0", "dummy0", 10);
  EXPECT_EQ(faceOpacity("Mask"), 110);
  up();
}

}  // namespace
