#pragma once
// The cleaning activity played by the finger of ActivityPlay, with the whole run of steps up
// to the one a test looks at. Header-only: the tests that use it link the game.

#include <string>
#include <utility>

#include "activities/game_play_scene_cleaning.h"
#include "support/activity_play.h"

namespace stagetest {

inline HeadlessStageOptions cleaningStageOptions() { return activityStageOptions(); }

// The steps of the activity in the order they unlock one another.
enum class CleaningStep {
  pot = 1,
  lantern,
  firstNail,
  secondNail,
  hammer,
  paint,
  rubbish,
  dust,
  web,
  bee,
};

class CleaningPlay : public ActivityPlay {
 public:
  explicit CleaningPlay(HeadlessStageOptions options = cleaningStageOptions())
      : ActivityPlay(std::move(options)) {}

  // Runs a new cleaning scene as the first scene (entered at stage time 0).
  void start() {
    layer = ActivityPlay::start<stablestyle::GamePlaySceneCleaning>("GamePlaySceneCleaning");
    ASSERT_NE(layer, nullptr);
  }
  // Starts the scene and closes the banner one frame later, so that the play starts at the 2 s
  // check; returns when the pot is armed, 4 s after entry.
  void startPlaying() {
    layer = ActivityPlay::startPlaying<stablestyle::GamePlaySceneCleaning>("GamePlaySceneCleaning",
                                                                           2.0);
    ASSERT_NE(layer, nullptr);
  }

  // --- playing ----------------------------------------------------------------------------
  // Plays every step before `step` from the start of play, so that `step`'s object is armed.
  void playUpTo(CleaningStep step) {
    for (int s = static_cast<int>(CleaningStep::pot); s < static_cast<int>(step); ++s) {
      play(static_cast<CleaningStep>(s));
    }
  }
  // Does one step and waits until the next object is armed.
  void play(CleaningStep step) {
    switch (step) {
      case CleaningStep::pot:
        drag("item0", "shadow0");
        return wait(3.0);
      case CleaningStep::lantern:
        drag("item1", "shadow1");
        return wait(4.3);
      case CleaningStep::firstNail:
        drag("btn0", "Nail0");
        return wait(3.0);
      case CleaningStep::secondNail:
        drag("btn0", "Nail1");
        return wait(3.0);
      case CleaningStep::hammer:
        drag("btn1", "Nail0");
        return wait(7.5);
      case CleaningStep::paint:
        openColourChooser();
        tapNode("Colourgrid/brush1");
        wait(2.0);
        rub("btn2", "TopColour", 241);
        return wait(2.0);
      case CleaningStep::rubbish:
        openDustbin();
        for (int k = 0; k < 6; ++k) {
          drag("DustbinBg/item" + std::to_string(k), "DustbinBg/bin");
          wait(3.0);
        }
        return wait(2.0);
      case CleaningStep::dust:
        rub("btn4", "dust", 236);
        return wait(5.0);
      case CleaningStep::web:
        rub("btn5", "spidar", 236);
        return wait(5.0);
      case CleaningStep::bee:
        drag("btn6", "bee");
        return wait(6.4);
    }
  }
  void openColourChooser() {
    tapNode("btn2");
    wait(1.0);
  }
  void openDustbin() {
    tapNode("btn3");
    wait(1.4);
  }

  std::size_t praiseCount() const {
    std::size_t n = 0;
    for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
      if (e.text("path").rfind("sounds/CleaningExp/", 0) == 0) ++n;
    }
    return n;
  }
  stablestyle::GamePlaySceneCleaning* layer = nullptr;
};

}  // namespace stagetest
