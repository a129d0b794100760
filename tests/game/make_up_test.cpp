// The make-up activity's rules: the layers a pick sets, the rub that fades them in by one unit a
// move event and finishes on the 241st, the rubbing sound on every 40th event of a run over the
// zone and the run that starts again off it, the lens placed at contact, the lipstick's four lip
// sprites, the finish delays, the drop in the top band, and the categories that wait for play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/particle_system.h"
#include "support/make_up_play.h"

namespace {

using stagetest::MakeUpPlay;

constexpr const char* kRubbing = "sounds/rubbing-sound.mp3";

class MakeUp : public MakeUpPlay {
 protected:
  std::size_t finishSoundsOf(const std::vector<std::string>& sounds) {
    std::size_t n = 0;
    for (const std::string& e : effects()) {
      for (const std::string& s : sounds) n += e.rfind(s, 0) == 0;
    }
    return n;
  }
  std::size_t praiseCount() { return finishSoundsOf({"sounds/MakeUpApplyitem/", "sounds/Exp/"}); }
};

// A pick restarts the row's layers at opacity 0 with the item's pictures; 240 events over the
// zone raise them to 240 with six rubbing sounds and the tool still in the hand; the 241st
// finishes: layers at 255, the tool gone, the finish sound, and 2.0 s of `busy` before the two
// praise sounds.
TEST_F(MakeUp, TheTwoHundredFortyFirstEventOverTheZoneFinishes) {
  struct Case {
    int category;
    const char* zone;
    std::vector<std::string> layers;
    std::vector<std::string> pictures;  // of item 2
    const char* tool;
    const char* toolPicture;
    const char* finishSound;
  };
  const Case cases[] = {
      {0,
       "dumm0",
       {"Makeupitem0"},
       {"MakeUp/Appleditem1/2.png"},
       "eyeshadeBrush",
       "MakeUp/EyeShadeBrush/2.png",
       "sounds/blushonstr.mp3"},
      {1,
       "dumm1",
       {"Makeupitem1", "facedown"},
       {"MakeUp/Appleditem2/2.png", "MakeUp/lipother/2/2.png"},
       "lipstick",
       "MakeUp/lipStick/2.png",
       "sounds/lipstickstr.mp3"},
      {2,
       "dumm0",
       {"Makeupitem2"},
       {"MakeUp/Appleditem3/2.png"},
       "eyelashesBrush",
       "MakeUp/EyelashBrush/2.png",
       "sounds/eyeshadesstr.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    startPlaying();
    pick(c.category, 1);
    EXPECT_TRUE(isShown(c.tool));
    EXPECT_EQ(pictureOf(c.tool), c.toolPicture);
    for (std::size_t k = 0; k < c.layers.size(); ++k) {
      EXPECT_EQ(pictureOf(face(c.layers[k])), c.pictures[k]);
      EXPECT_EQ(opacityOf(face(c.layers[k])), 0);
    }
    h.trace.clear();

    rubOver(c.zone, 240);
    for (const std::string& l : c.layers) EXPECT_EQ(opacityOf(face(l)), 240) << l;
    EXPECT_EQ(effectCount(kRubbing), 6u);
    EXPECT_TRUE(layer->isHolding(c.category));
    EXPECT_EQ(effectCount(c.finishSound), 0u);

    moveAround(centreOf(c.zone), 1);
    for (const std::string& l : c.layers) EXPECT_EQ(opacityOf(face(l)), 255) << l;
    EXPECT_FALSE(layer->isHolding(c.category));
    EXPECT_FALSE(isShown(c.tool));
    EXPECT_EQ(effectCount(c.finishSound), 1u);
    EXPECT_TRUE(h.trace.contains("effects-stopped"));
    EXPECT_TRUE(layer->isBusy());
    up();
    wait(2.0 - kFrame);
    EXPECT_EQ(praiseCount(), 0u);
    EXPECT_TRUE(layer->isBusy());
    wait(kFrame);
    EXPECT_EQ(praiseCount(), 2u);
    EXPECT_FALSE(layer->isBusy());
  }
}

// The lipstick leaves its two pictures on "face1" and "Mouth" as well, so a later pick that
// restarts the layers from 0 fades in over the last lipstick.
TEST_F(MakeUp, TheFinishedLipstickSetsFourLipSprites) {
  startPlaying();
  pick(1, 2);
  rubOver("dumm1", 241);
  up();
  EXPECT_EQ(pictureOf(face("Makeupitem1")), "MakeUp/Appleditem2/3.png");
  EXPECT_EQ(pictureOf(face("face1")), "MakeUp/Appleditem2/3.png");
  EXPECT_EQ(pictureOf(face("facedown")), "MakeUp/lipother/3/2.png");
  EXPECT_EQ(pictureOf(face("Mouth")), "MakeUp/lipother/3/2.png");
  EXPECT_EQ(opacityOf(face("Makeupitem1")), 255);
  EXPECT_EQ(opacityOf(face("facedown")), 255);

  wait(2.0);
  pick(1, 0);
  EXPECT_EQ(opacityOf(face("Makeupitem1")), 0);
  EXPECT_EQ(pictureOf(face("Makeupitem1")), "MakeUp/Appleditem2/1.png");
  EXPECT_EQ(pictureOf(face("face1")), "MakeUp/Appleditem2/3.png");
  up();
}

// Off the zone the run of events starts again (no sound stopped for it) and the opacity stays;
// a lift keeps what was reached; picking the category again starts from 0 with the new picture.
TEST_F(MakeUp, LeavingTheZoneRestartsTheCountButKeepsTheOpacity) {
  startPlaying();
  pick(0, 0);
  rubOver("dumm0", 50);
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 50);
  EXPECT_EQ(effectCount(kRubbing), 1u);
  EXPECT_EQ(layer->rubCountOf(0), 50);

  h.trace.clear();
  move(kAway);
  EXPECT_EQ(layer->rubCountOf(0), 0);
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 50);
  EXPECT_FALSE(h.trace.contains("effects-stopped"));

  rubOver("dumm0", 39);
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 89);
  EXPECT_EQ(effectCount(kRubbing), 0u) << "89 events in all, but 39 in this run";
  moveAround(centreOf("dumm0"), 1);
  EXPECT_EQ(effectCount(kRubbing), 1u);

  up();
  EXPECT_FALSE(isShown("eyeshadeBrush"));
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 90);
  h.stepFrames(1);
  pick(0, 2);
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 0);
  EXPECT_EQ(pictureOf(face("Makeupitem0")), "MakeUp/Appleditem1/3.png");
  up();
}

// The hand points at the tool's zone while the tool is held away from it and hides over it.
TEST_F(MakeUp, TheHandShowsTheZoneWhileTheToolIsAwayFromIt) {
  startPlaying();
  EXPECT_EQ(opacityOf("HandPointerBg/hand"), 0);
  pick(1, 0);
  move(kAway);
  h.stepFrames(1);
  EXPECT_EQ(opacityOf("HandPointerBg/hand"), 255);
  EXPECT_LT(std::abs(positionOf("HandPointerBg/hand").y - centreOf("dumm1").y), 40.0f);
  move(centreOf("dumm1"));
  h.stepFrames(1);
  EXPECT_EQ(opacityOf("HandPointerBg/hand"), 0);
  up();
}

// No rubbing for a lens: the first move event whose box touches the eye zone places it, plays
// its sound and hides the tool; the scene is busy for 1.0 s, then praises.
TEST_F(MakeUp, ALensIsPlacedAtTheFirstContact) {
  startPlaying();
  const std::string natural = pictureOf(face("lenBone/len"));
  pick(3, 2);
  EXPECT_EQ(pictureOf("itemMove"), "MakeUp/Appleditem4/Small/3.png");
  move(kAway);
  EXPECT_EQ(pictureOf(face("lenBone/len")), natural);
  h.trace.clear();

  // The lens's box (100 x 100 about the finger) just reaches the zone's left edge.
  const stage::Node* zone = node("dumm0");
  move({zone->boundingBox().minX() - 49.0f, centreOf("dumm0").y});
  EXPECT_EQ(pictureOf(face("lenBone/len")), "MakeUp/Appleditem4/3.png");
  EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/lensesstr.mp3"}));
  EXPECT_FALSE(isShown("itemMove"));
  EXPECT_FALSE(layer->isHolding(3));
  EXPECT_TRUE(layer->isBusy());
  up();

  tapNode("btn0");  // not handled while busy
  EXPECT_FALSE(isShown("grid"));
  wait(1.0 - 2 * kFrame);
  EXPECT_EQ(praiseCount(), 0u);
  wait(kFrame);
  EXPECT_EQ(praiseCount(), 2u);
  EXPECT_FALSE(layer->isBusy());
}

// A tool carried to y 544 or above is put away and its layer keeps its opacity; the event that
// puts it away still tests it against its zone (the eye-shade brush hangs below the finger).
TEST_F(MakeUp, AToolInTheTopBandIsPutAwayAfterItsZoneTest) {
  startPlaying();
  pick(0, 0);
  move({600, 550});  // the brush was below the band: it follows, and its box reaches the eyes
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 1);
  move({600, 560});  // it stands in the band: put away, and the same event still rubs
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 2);
  EXPECT_FALSE(layer->isHolding(0));
  EXPECT_FALSE(isShown("eyeshadeBrush"));
  EXPECT_EQ(positionOf("eyeshadeBrush"), (stage::Vec2{600, 550}));
  move(centreOf("dumm0"));
  EXPECT_EQ(opacityOf(face("Makeupitem0")), 2);
  EXPECT_EQ(positionOf("eyeshadeBrush"), (stage::Vec2{600, 550}));
  up();
  EXPECT_FALSE(layer->isBusy());
}

// The grid's taps end the touch unclaimed before the sparkle: no sparkle, and the finger's moves
// reach nothing. A pick goes on to the end: the sparkle starts there and follows the finger.
TEST_F(MakeUp, GridTapsEndTheTouchBeforeTheSparkle) {
  startPlaying();
  auto* sparkle = dynamic_cast<stage::ParticleSystem*>(node("touchSparkle"));
  ASSERT_NE(sparkle, nullptr);
  for (const char* button : {"btn2", "gridbtn1", "gridbtn2"}) {
    down(centreOf(button));
    move(kAway);
    EXPECT_FALSE(sparkle->isEmitting()) << button;
    EXPECT_NE(sparkle->position(), kAway) << button << ": the move was not delivered";
    up();
    h.stepFrames(1);
  }
  down(centreOf(thumbnail(2, layer->currentPageShown(), 0)));
  EXPECT_TRUE(sparkle->isEmitting());
  move(kAway);
  EXPECT_EQ(sparkle->position(), kAway);
  up();
}

TEST_F(MakeUp, CategoriesAnswerASecondAfterTheBannerHasClosed) {
  start<stablestyle::GamePlaySceneMakeUp>(kLayerName);
  h.stepFrames(1);
  h->settings().setBool("BigBannerCross", true);
  waitUntil(2.0 + kStartDelay - kFrame);
  EXPECT_EQ(effectCount("sounds/Makeupstart.mp3"), 1u);
  tapNode("btn2");
  EXPECT_FALSE(isShown("grid"));
  waitUntil(2.0 + kStartDelay);
  tapNode("btn2");
  EXPECT_TRUE(isShown("grid"));
}

}  // namespace
